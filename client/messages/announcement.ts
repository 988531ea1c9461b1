// Company announcements: the list of the "公告" tab and the queue of the start-up popup.
import { formatTimestamp } from "../core/time";
import { asNumber, asObject, asObjectList, asText } from "../core/values";

export type Announcement = {
  id: number;
  kind: string;
  title: string;
  body: string;
  publishedAt: string;
  authorName: string;
  seen: boolean;
};

function readAnnouncement(item: Record<string, unknown>): Announcement {
  return {
    id: asNumber(item.id),
    kind: asText(item.kind),
    title: asText(item.title),
    body: asText(item.body),
    publishedAt: asText(item.publishedAt),
    authorName: asText(item.authorName),
    seen: item.seen === true,
  };
}

/** The `items` of GET /notices; entries without a positive id are dropped. */
export function readAnnouncements(answer: unknown): Announcement[] {
  return asObjectList(asObject(answer)?.items)
    .map(readAnnouncement)
    .filter((a) => a.id > 0);
}

// The popup is stricter than the tab: a seen of 1 also counts as seen there.
export function unseenAnnouncements(answer: unknown): Announcement[] {
  const items = asObjectList(asObject(answer)?.items);
  return items
    .filter((item) => item.kind === "announce" && item.seen !== true && item.seen !== 1)
    .map(readAnnouncement)
    .filter((a) => a.id > 0);
}

export function announcementKindLabel(kind: string): string {
  return kind === "announce" ? "公告" : "系统消息";
}

/** "公告 1/3" while more than one is queued, else "公告". */
export function noticePopupTitle(queued: number): string {
  return queued > 1 ? `公告 1/${queued}` : "公告";
}

export function noticePopupButton(queued: number, busy: boolean): string {
  if (busy) return "提交中";
  return queued > 1 ? "下一条" : "知道了";
}

/** The muted line under a popup's heading: the time, then the author when there is one. */
export function noticePopupByline(a: Announcement): string {
  const time = formatTimestamp(a.publishedAt);
  return a.authorName ? `${time} · ${a.authorName}` : time;
}

/** A row's foot: author, a blank and the time, marked while not seen. */
export function announcementRowFoot(a: Announcement): string {
  const line = `${a.authorName} ${formatTimestamp(a.publishedAt)}`;
  return a.seen ? line : `${line} · 未读`;
}

export function announcementDetailLine(a: Announcement): string {
  return [announcementKindLabel(a.kind), a.authorName, formatTimestamp(a.publishedAt)].join(" · ");
}

export function markSeen(list: Announcement[], id: number): Announcement[] {
  return list.map((a) => (a.id === id ? { ...a, seen: true } : a));
}
