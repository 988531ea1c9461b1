// The requests of the follow-up card.
import type { Order } from "../orderRecord";
import type { ActionRequest } from "./actionBar";

export function followUpRequest(order: Pick<Order, "id">, text: string): ActionRequest {
  return {
    label: "已写入跟进",
    path: `/orders/${order.id}/follow-up`,
    body: { content: text.trim(), followType: "note" },
  };
}

/** The date-time input gives YYYY-MM-DDTHH:MM; the backend takes a blank for the "T". */
export function contactedRequest(order: Pick<Order, "id">, nextContact: string): ActionRequest {
  return {
    label: "已标记联系",
    path: `/orders/${order.id}/contacted`,
    body: { nextContactAt: nextContact.replace("T", " ") },
  };
}

/** The note goes as typed: the user's own spacing is kept. */
export function noteRequest(order: Pick<Order, "id">, note: string): ActionRequest {
  return { label: "备注已保存", path: `/orders/${order.id}/mark`, body: { note } };
}
