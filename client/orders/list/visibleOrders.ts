// Which loaded orders the list shows, and in what order.
import { shanghaiDateTime } from "../../core/time";
import { normalizedProgress } from "../logistics";
import type { Order } from "../orderRecord";
import { ORDER_FOLLOWING } from "../orderStatus";
import type { TabKey } from "./orderTabs";

export type FollowingFilter =
  | ""
  | "lp_inquiry"
  | "lp_driver_assigned"
  | "lp_loading"
  | "lp_in_transit"
  | "lp_delivered"
  | "deal"
  | "callback";

export const FOLLOWING_FILTERS: readonly { value: FollowingFilter; label: string }[] = [
  { value: "", label: "全部" },
  { value: "lp_inquiry", label: "找车" },
  { value: "lp_driver_assigned", label: "已配车" },
  { value: "lp_loading", label: "装货" },
  { value: "lp_in_transit", label: "运输" },
  { value: "lp_delivered", label: "送达" },
  { value: "deal", label: "待提交成交" },
  { value: "callback", label: "该回访" },
];

const WALL_TEXT_LENGTH = 19;

/** Due when the planned contact time has come, compared as Shanghai wall-time text. */
export function isCallbackDue(
  order: Pick<Order, "status" | "nextContactAt">,
  nowMs: number,
): boolean {
  if (order.status !== ORDER_FOLLOWING || order.nextContactAt === "") return false;
  const planned = order.nextContactAt.replace("T", " ").slice(0, WALL_TEXT_LENGTH);
  return planned <= shanghaiDateTime(nowMs).slice(0, planned.length);
}

function keeps(filter: FollowingFilter, order: Order, nowMs: number): boolean {
  if (filter === "") return true;
  if (filter === "deal") return order.canSubmitDeal;
  if (filter === "callback") return isCallbackDue(order, nowMs);
  return normalizedProgress(order.logisticsProgress) === filter;
}

/** Pinned orders first; otherwise the backend's order stays. */
export function visibleOrders(
  orders: readonly Order[],
  tab: TabKey,
  filter: FollowingFilter,
  nowMs: number,
): Order[] {
  const kept = tab === "following" ? orders.filter((o) => keeps(filter, o, nowMs)) : [...orders];
  return kept.sort((a, b) => Number(b.pinned) - Number(a.pinned));
}
