// The requests of the follow-up card.
import type { Order } from "../orderRecord";
import type { ActionRequest } from "./actionBar";

/** The notices of the card's requests, which also name their running actions. */
export const FOLLOW_UP_SAVED = "已写入跟进";
export const CONTACT_MARKED = "已标记联系";
export const NOTE_SAVED = "备注已保存";

export function followUpRequest(order: Pick<Order, "id">, text: string): ActionRequest {
  return {
    label: FOLLOW_UP_SAVED,
    path: `/orders/${order.id}/follow-up`,
    body: { content: text.trim(), followType: "note" },
  };
}

/** The date-time input gives YYYY-MM-DDTHH:MM; the backend takes a blank for the "T". */
export function contactedRequest(order: Pick<Order, "id">, nextContact: string): ActionRequest {
  return {
    label: CONTACT_MARKED,
    path: `/orders/${order.id}/contacted`,
    body: { nextContactAt: nextContact.replace("T", " ") },
  };
}

/** The note goes as typed: the user's own spacing is kept. */
export function noteRequest(order: Pick<Order, "id">, note: string): ActionRequest {
  return { label: NOTE_SAVED, path: `/orders/${order.id}/mark`, body: { note } };
}
