// Pressing a to-do: hands its target to whoever opens that place.
import type { LeadStart } from "../../contacts/leads/leadStart";
import type { TodoItem } from "./todoItem";
import { todoTarget } from "./todoRoute";

export type TodoOpeners = {
  openLead: (start: LeadStart) => void;
  openContact: (focus: number | null) => void;
  openOrder: (orderId: number) => void;
  openFollowing: () => void;
  openReviews: () => void;
};

export function followTodo(item: TodoItem, open: TodoOpeners): void {
  const target = todoTarget(item);
  switch (target.kind) {
    case "leads":
      return open.openLead(target.start);
    case "contacts":
      return open.openContact(target.focusContactId);
    case "reviews":
      return open.openReviews();
    case "order":
      return open.openOrder(target.orderId);
    case "following":
      return open.openFollowing();
  }
}
