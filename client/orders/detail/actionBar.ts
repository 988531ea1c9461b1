// The action bar of the order detail: which buttons an order offers and what each does.
import { nextLogisticsAction, normalizedProgress } from "../logistics";
import type { Order } from "../orderRecord";
import {
  ORDER_DEAL_PENDING_REVIEW,
  ORDER_FOLLOWING,
  ORDER_INVALID_SOURCE_PENDING_REVIEW,
  isEndedStatus,
} from "../orderStatus";

/** A one-click request: the runner's label and the backend call. */
export type ActionRequest = { label: string; path: string; body: object };

export type OrderAction =
  | { kind: "accept"; label: string; primary: true }
  | { kind: "assign"; label: string }
  | { kind: "run"; label: string; primary: boolean; busyLocks: boolean; request: ActionRequest }
  | { kind: "deal"; label: string; primary: true }
  | { kind: "call"; label: string }
  | { kind: "correct"; label: string; bad: true };

export type ActionBar = { actions: OrderAction[]; endedText: string };

function orderPath(order: Pick<Order, "id">, rest: string): string {
  return `/orders/${order.id}${rest}`;
}

export function needsDriver(
  order: Pick<Order, "status" | "logisticsProgress" | "assignedDriver">,
): boolean {
  return (
    order.status === ORDER_FOLLOWING &&
    normalizedProgress(order.logisticsProgress) === "lp_inquiry" &&
    order.assignedDriver === undefined
  );
}

function followingActions(order: Order): OrderAction[] {
  const actions: OrderAction[] = [];
  if (needsDriver(order)) actions.push({ kind: "assign", label: "手动录入司机" });
  const stage = nextLogisticsAction(order);
  if (stage) {
    actions.push({
      kind: "run",
      label: stage,
      primary: true,
      busyLocks: true,
      request: { label: stage, path: orderPath(order, "/logistics/advance"), body: {} },
    });
  }
  if (order.canSubmitDeal || order.dealRejectReason !== "") {
    const label = order.dealRejectReason !== "" ? "重新提交成交" : "提交成交";
    actions.push({ kind: "deal", label, primary: true });
  }
  actions.push({
    kind: "run",
    label: order.pinned ? "取消置顶" : "置顶",
    primary: false,
    busyLocks: false,
    request: {
      label: order.pinned ? "已取消置顶" : "已置顶",
      path: orderPath(order, "/mark"),
      body: { pinned: !order.pinned },
    },
  });
  actions.push({
    kind: "run",
    label: order.locked ? "解锁" : "锁单",
    primary: false,
    busyLocks: false,
    request: {
      label: order.locked ? "已解锁" : "已锁单",
      path: orderPath(order, "/mark"),
      body: { locked: !order.locked },
    },
  });
  actions.push({ kind: "call", label: "联系结果" });
  actions.push({ kind: "correct", label: "纠错", bad: true });
  return actions;
}

function withdrawal(order: Order, button: string, label: string, rest: string): OrderAction {
  return {
    kind: "run",
    label: button,
    primary: false,
    busyLocks: true,
    request: { label, path: orderPath(order, rest), body: {} },
  };
}

export function actionBar(order: Order): ActionBar {
  const actions: OrderAction[] = [];
  if (order.canAccept) actions.push({ kind: "accept", label: "立即接单", primary: true });
  if (order.status === ORDER_FOLLOWING) actions.push(...followingActions(order));
  if (order.status === ORDER_DEAL_PENDING_REVIEW) {
    actions.push(withdrawal(order, "撤回成交", "已撤回成交", "/deal/cancel"));
  }
  if (order.status === ORDER_INVALID_SOURCE_PENDING_REVIEW) {
    actions.push(withdrawal(order, "撤回纠错", "已撤回纠错", "/invalid-source/cancel"));
  }
  return { actions, endedText: isEndedStatus(order.status) ? "这张订单已结束，只能查看。" : "" };
}
