// The warning of fed-back leads that will soon return to the pool.
import { asNumber, asObject, asObjectList, asText } from "../../core/values";
import { oldShipperChannelOf } from "./leadChannel";

export type ReclaimDueLead = {
  id: number;
  channel: string;
  channelLabel: string;
  contactName: string;
  route: string;
  leftText: string;
};

export type ReclaimDue = { count: number; items: ReclaimDueLead[] };

/** The answer of GET "/leads/reclaim-due"; a count of 0 falls back to the items received. */
export function readReclaimDue(answer: unknown): ReclaimDue {
  const x = asObject(answer);
  const items = asObjectList(x?.items).flatMap((item) => {
    const id = asNumber(item.id);
    if (id <= 0) return [];
    return [
      {
        id,
        channel: oldShipperChannelOf(asText(item.channel)),
        channelLabel: asText(item.channelLabel),
        contactName: asText(item.contactName) || "货主",
        route: asText(item.route),
        leftText: asText(item.leftText),
      },
    ];
  });
  const count = asNumber(x?.count);
  return { count: count !== 0 ? count : items.length, items };
}

export function shouldShowReclaimWarning(due: ReclaimDue): boolean {
  return due.count > 0;
}

export const RECLAIM_WARNING_TITLE = "线索即将回到线索池";

export function reclaimWarningText(count: number): string {
  return `你有 ${count} 条已反馈的线索，5 天内会回到线索池。再跟进一次会重新计算 15 天。不处理就会进池，并通知你。下次打开还会提醒，直到你再跟进。`;
}

/** The first three leads, each with its label, route and time left joined by " · ". */
export function reclaimWarningRows(due: ReclaimDue): { name: string; line: string }[] {
  return due.items.slice(0, 3).map((item) => ({
    name: item.contactName,
    line: [item.channelLabel, item.route, item.leftText].filter((part) => part !== "").join(" · "),
  }));
}
