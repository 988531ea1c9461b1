// Where pressing a to-do leads.
import type { LeadStart } from "../../contacts/leads/leadStart";
import { oldShipperChannelOf } from "../../contacts/leads/leadChannel";
import type { LeadScope } from "../../contacts/leads/leadScope";
import { todoLane, todoReference, type TodoItem } from "./todoItem";

export type TodoTarget =
  | { kind: "leads"; start: LeadStart }
  | { kind: "contacts"; focusContactId: number | null }
  | { kind: "reviews" }
  | { kind: "order"; orderId: number }
  | { kind: "following" };

function leadScopeOf(id: string): LeadScope {
  if (id.startsWith("booked-")) return "followed";
  if (id.startsWith("return-")) return "returning";
  if (id.startsWith("hold-")) return "holding";
  return "open";
}

function orNone(reference: number): number | null {
  return reference > 0 ? reference : null;
}

export function todoTarget(item: TodoItem): TodoTarget {
  const reference = todoReference(item);
  switch (todoLane(item)) {
    case "lead":
      if (item.id.startsWith("claim-")) {
        return {
          kind: "leads",
          start: { channel: "a1", scope: "open", leadId: null, focusId: orNone(reference) },
        };
      }
      return {
        kind: "leads",
        start: {
          channel: oldShipperChannelOf(item.channel),
          scope: leadScopeOf(item.id),
          leadId: orNone(reference),
          focusId: null,
        },
      };
    case "contact":
      return { kind: "contacts", focusContactId: orNone(reference) };
    case "review":
      return { kind: "reviews" };
    case "other":
      return reference > 0 ? { kind: "order", orderId: reference } : { kind: "following" };
  }
}
