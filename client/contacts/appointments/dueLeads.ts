// Lead appointments coming due, as the appointment-due popup shows them one at a time.
import { asNumber, asObject, asObjectList, asText } from "../../core/values";

export type DueLead = {
  id: number;
  contactName: string;
  contactPhone: string;
  route: string;
  whenText: string;
  note: string;
};

/** Items of GET "/leads/a/due" without those already seen today or without a positive id. */
export function readDueLeads(answer: unknown, seenToday: readonly number[]): DueLead[] {
  const items: DueLead[] = [];
  for (const item of asObjectList(asObject(answer)?.items)) {
    const id = asNumber(item.id);
    if (id <= 0 || seenToday.includes(id)) continue;
    items.push({
      id,
      contactName: asText(item.contactName) || "货主",
      contactPhone: asText(item.contactPhone),
      route: asText(item.route),
      whenText: asText(item.whenText),
      note: asText(item.note),
    });
  }
  return items;
}

/** "约定要到了", numbered when there is more than one item (position counted from 0 here). */
export function dueLeadTitle(position: number, count: number): string {
  return count > 1 ? `约定要到了 ${position + 1}/${count}` : "约定要到了";
}

export function dueLeadMainButton(position: number, count: number): string {
  return position + 1 >= count ? "知道了" : "下一条";
}
