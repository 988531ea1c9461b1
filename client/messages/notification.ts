// Personal notifications: reading the backend's list and what a row and its detail offer.
import { asFlag, asNumber, asObject, asObjectList, asText } from "../core/values";

export type Notification = {
  id: number;
  title: string;
  body: string;
  category: string;
  categoryLabel: string;
  refType: string;
  refId: number;
  isRead: boolean;
  createdAt: string;
  kind: string;
};

export function readNotification(item: Record<string, unknown>): Notification {
  return {
    id: asNumber(item.id),
    title: asText(item.title),
    body: asText(item.body),
    category: asText(item.category),
    categoryLabel: asText(item.categoryLabel) || "提醒",
    refType: asText(item.refType),
    refId: asNumber(item.refId),
    isRead: asFlag(item.isRead),
    createdAt: asText(item.createdAt),
    kind: asText(item.kind) || "system",
  };
}

/** The `items` of a list answer; entries without a positive id are dropped. */
export function readNotifications(answer: unknown): Notification[] {
  return asObjectList(asObject(answer)?.items)
    .map(readNotification)
    .filter((n) => n.id > 0);
}

export function notificationKindLabel(kind: string): string {
  if (kind === "todo") return "待办";
  if (kind === "alert") return "提醒";
  return "通知";
}

/** The row's heading: the title, else the category's label. */
export function notificationHeading(n: Notification): string {
  return n.title || n.categoryLabel;
}

/** The row's tag: "未读" while unread, else the kind's label. */
export function notificationTag(n: Notification): { text: string; unread: boolean } {
  return n.isRead
    ? { text: notificationKindLabel(n.kind), unread: false }
    : { text: "未读", unread: true };
}

export type NotificationJumps = { order: boolean; reviews: boolean; leads: boolean };

/** Which places of other pages the detail offers to open; several may apply. */
export function notificationJumps(n: Notification): NotificationJumps {
  return {
    order: n.refId > 0 && n.refType.includes("order"),
    reviews: n.refType.includes("review"),
    leads: n.category === "shipper_reclaim",
  };
}

export function markRead(list: Notification[], id: number | null): Notification[] {
  return list.map((n) => (id === null || n.id === id ? { ...n, isRead: true } : n));
}
