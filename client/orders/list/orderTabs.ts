// The tabs of the orders page and who sees them.
export type TabKey =
  "pending_accept" | "following" | "locked" | "pending_review" | "done" | "reviews";

export type Tab = { key: TabKey; label: string };

const STAFF_TABS: readonly Tab[] = [
  { key: "pending_accept", label: "待接单" },
  { key: "following", label: "跟单中" },
  { key: "locked", label: "锁单中" },
  { key: "pending_review", label: "我发起的" },
  { key: "done", label: "已完结" },
];

const REVIEW_TAB: Tab = { key: "reviews", label: "待我审批" };

export const FIRST_TAB: TabKey = "pending_accept";

/** Only managers review, so only they get the review tab. */
export function visibleTabs(isManager: boolean): readonly Tab[] {
  return isManager ? [...STAFF_TABS, REVIEW_TAB] : STAFF_TABS;
}
