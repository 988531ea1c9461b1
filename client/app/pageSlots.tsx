// The pages of the shell, each from its own area.
export { OrdersPage } from "../orders/OrdersPage";
export { WorkbenchPage } from "../workbench/WorkbenchPage";
export { MessagesPage } from "../messages/MessagesPage";
export { MinePage } from "../account/mine/MinePage";
