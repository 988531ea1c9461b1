// The texts of an order card in the list.
import { formatMoney } from "../../core/time";
import { joinTexts } from "../joinTexts";
import type { Order } from "../orderRecord";

export function routeTitle(order: Pick<Order, "origin" | "dest">): string {
  return `${order.origin || "出发地"} → ${order.dest || "目的地"}`;
}

export function cardPartyLine(
  order: Pick<Order, "contactName" | "shipperName" | "cargoName" | "vehicleLength">,
): string {
  return joinTexts(
    [order.contactName || order.shipperName || "货主", order.cargoName, order.vehicleLength],
    " · ",
  );
}

/** Order number and freight; the deadline text follows in its own countdown style. */
export function cardNumberLine(order: Pick<Order, "orderNo" | "id" | "freightAmount">): string {
  const parts = [order.orderNo || `#${order.id}`];
  if (order.freightAmount !== undefined) parts.push(formatMoney(order.freightAmount));
  return parts.join(" · ");
}

/** Whether the card carries a deadline text at all. */
export function hasDeadlineText(order: Pick<Order, "deadlineAt" | "deadlineLabel">): boolean {
  return order.deadlineAt !== "" || order.deadlineLabel !== "";
}
