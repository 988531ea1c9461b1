// What the to-do board and the lane view show for a lane.
import type { TodoItem, TodoLane } from "./todoItem";
import type { TodoList } from "./todoList";

const BOARD_ROWS = 2;

const TAB_NAMES: Record<TodoLane, string> = {
  lead: "线索",
  contact: "通讯录",
  other: "其他",
  review: "待我审批",
};

const LANE_HEADINGS: Record<TodoLane, string> = {
  lead: "线索待办",
  contact: "通讯录待办",
  review: "待我审批",
  other: "其他提醒",
};

/** The board's tabs in order; the review tab only for managers. */
export function boardLanes(isManager: boolean): TodoLane[] {
  return isManager ? ["lead", "contact", "other", "review"] : ["lead", "contact", "other"];
}

/** A lane's count: the list's count, or the number of pending reviews for the review lane. */
export function laneCount(list: TodoList, lane: TodoLane, pendingReviews: number): number {
  if (lane === "lead") return list.leadCount;
  if (lane === "contact") return list.contactCount;
  if (lane === "other") return list.otherCount;
  return pendingReviews;
}

export function laneTabLabel(lane: TodoLane, count: number): string {
  return count > 0 ? `${TAB_NAMES[lane]} ${count}` : TAB_NAMES[lane];
}

export function laneHeading(lane: TodoLane): string {
  return LANE_HEADINGS[lane];
}

export function hiddenCount(count: number, itemCount: number): number {
  return Math.max(0, count - itemCount);
}

export type BoardLane = {
  rows: TodoItem[];
  /** "查看全部 …" when there is more to see, else null. */
  viewAll: string | null;
};

export function boardLane(items: readonly TodoItem[], count: number): BoardLane {
  const hidden = hiddenCount(count, items.length);
  const more = items.length > BOARD_ROWS || hidden > 0;
  return {
    rows: items.slice(0, BOARD_ROWS),
    viewAll: more ? (hidden > 0 ? `查看全部 · 还有 ${hidden} 条` : "查看全部") : null,
  };
}

export const EMPTY_LANE_TEXT = "这个板块没有待办";

/** The module the lane view offers for what it does not list. */
export function laneModule(lane: TodoLane): "leads" | "contacts" | "team" | null {
  if (lane === "lead") return "leads";
  if (lane === "contact") return "contacts";
  if (lane === "review") return "team";
  return null;
}

export function laneMoreText(hidden: number): string {
  return `还有 ${hidden} 条，打开对应页面`;
}

/** The row's tag and whether it takes the warning tone. */
export function todoTag(item: Pick<TodoItem, "tag">): { text: string; warn: boolean } {
  const text = item.tag || "待办";
  return { text, warn: text.startsWith("即将") };
}

export function todoDetailLine(item: Pick<TodoItem, "detail" | "whenText">): string {
  return item.whenText ? `${item.detail} · ${item.whenText}` : item.detail;
}
