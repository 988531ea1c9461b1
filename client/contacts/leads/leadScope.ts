// Scopes of the old-shipper channels and their tab labels.
import { asNumber, asObject } from "../../core/values";

export type LeadScope = "open" | "followed" | "holding" | "returning";

export type LeadCounts = Record<LeadScope, number>;

export function readLeadCounts(value: unknown): LeadCounts {
  const x = asObject(value);
  return {
    open: asNumber(x?.open),
    followed: asNumber(x?.followed),
    holding: asNumber(x?.holding),
    returning: asNumber(x?.returning),
  };
}

export function isReclaimScope(scope: LeadScope): boolean {
  return scope === "holding" || scope === "returning";
}

export type ScopeTab = { label: string; scope: LeadScope; highlighted: boolean };

/** The main scope row: "待跟进", "已反馈" and "即将回收" (which covers holding and returning). */
export function scopeTabs(counts: LeadCounts, current: LeadScope): ScopeTab[] {
  return [
    { label: `待跟进 ${counts.open}`, scope: "open", highlighted: current === "open" },
    { label: `已反馈 ${counts.followed}`, scope: "followed", highlighted: current === "followed" },
    {
      label: `即将回收 ${counts.holding + counts.returning}`,
      scope: isReclaimScope(current) ? current : "holding",
      highlighted: isReclaimScope(current),
    },
  ];
}

/** The second row, shown only while a reclaim scope is chosen. */
export function reclaimScopeTabs(counts: LeadCounts, current: LeadScope): ScopeTab[] {
  if (!isReclaimScope(current)) return [];
  return [
    { label: `未反馈 ${counts.holding}`, scope: "holding", highlighted: current === "holding" },
    {
      label: `已反馈 ${counts.returning}`,
      scope: "returning",
      highlighted: current === "returning",
    },
  ];
}

/** What the list says when it has no leads. */
export function emptyLeadListText(loading: boolean, searchPhone: string, scope: LeadScope): string {
  if (loading) return "加载中…";
  if (searchPhone !== "") return "没有这个手机号";
  if (scope === "holding") return "没有即将收回的未反馈货主";
  if (scope === "returning") return "这 5 天内没有即将回收的已反馈货主";
  return "这个渠道暂时没有线索";
}
