// The user's orders linked to a contact's number.
import { asNumber, asObject, asObjectList, asText } from "../core/values";

export type RelatedOrder = {
  id: number;
  orderNo: string;
  statusLabel: string;
  origin: string;
  dest: string;
  shipperName: string;
};

export function readRelatedOrders(answer: unknown): RelatedOrder[] {
  return asObjectList(asObject(answer)?.items).flatMap((item) => {
    const id = asNumber(item.id);
    if (id <= 0) return [];
    return [
      {
        id,
        orderNo: asText(item.orderNo),
        statusLabel: asText(item.statusLabel),
        origin: asText(item.origin),
        dest: asText(item.dest),
        shipperName: asText(item.shipperName),
      },
    ];
  });
}

export function relatedOrderTitle(order: Pick<RelatedOrder, "id" | "orderNo">): string {
  return order.orderNo || `订单#${order.id}`;
}

export function relatedOrderRoute(order: Pick<RelatedOrder, "origin" | "dest">): string {
  return `${order.origin || "—"} → ${order.dest || "—"}`;
}

export function relatedOrdersDialogTitle(contactName: string): string {
  return `${contactName || "联系人"}的订单`;
}
