// Colours and badge text of an order card.
import { logisticsStepLabel, normalizedProgress } from "./logistics";
import type { Order } from "./orderRecord";
import {
  ORDER_DEAL_PENDING_REVIEW,
  ORDER_FOLLOWING,
  ORDER_INVALID_SOURCE_PENDING_REVIEW,
  ORDER_PENDING_ACCEPT,
} from "./orderStatus";

export type StatusColours = { text: string; soft: string; bar: string; background: string };
export type StatusTone = StatusColours & { badge: string };

function colours(text: string, soft: string, bar: string, background: string): StatusColours {
  return { text, soft, bar, background };
}

const STATUS_COLOURS: Readonly<Record<string, StatusColours>> = {
  [ORDER_PENDING_ACCEPT]: colours("#956400", "#fbf3db", "#d4a017", "#fffcf5"),
  [ORDER_DEAL_PENDING_REVIEW]: colours("#956400", "#fbf3db", "#c48a12", "#fffbf3"),
  [ORDER_INVALID_SOURCE_PENDING_REVIEW]: colours("#1f6c9f", "#e1f3fe", "#1f6c9f", "#f5fbfe"),
};

const STAGE_COLOURS: Readonly<Record<string, StatusColours>> = {
  lp_inquiry: colours("#9a5b12", "#f8ecd8", "#d4892a", "#fffbf5"),
  lp_driver_assigned: colours("#1f6b55", "#dcefe7", "#2f8f72", "#f4fbf8"),
  lp_loading: colours("#1f5f8a", "#dceaf5", "#2f7aaf", "#f5fafd"),
  lp_in_transit: colours("#3d4a78", "#e2e6f4", "#5b6ba5", "#f7f8fc"),
  lp_delivered: colours("#4a5a48", "#e4ebe2", "#6b7b68", "#f7f8f6"),
};

const OTHER_STAGE_COLOURS = colours("#2f5d50", "#edf3ec", "#2f5d50", "#fff");
const OTHER_STATUS_COLOURS = colours("#6f6b63", "#f0eeea", "#e5e2db", "#fff");

export function stageBadge(
  order: Pick<Order, "logisticsProgress" | "logisticsProgressLabel">,
): string {
  return order.logisticsProgressLabel || logisticsStepLabel(order.logisticsProgress) || "跟单";
}

export function statusTone(
  order: Pick<Order, "status" | "statusLabel" | "logisticsProgress" | "logisticsProgressLabel">,
): StatusTone {
  const statusColours = STATUS_COLOURS[order.status];
  if (statusColours) return { ...statusColours, badge: order.statusLabel };
  if (order.status === ORDER_FOLLOWING) {
    const stage = normalizedProgress(order.logisticsProgress);
    return { ...(STAGE_COLOURS[stage] ?? OTHER_STAGE_COLOURS), badge: stageBadge(order) };
  }
  return { ...OTHER_STATUS_COLOURS, badge: order.statusLabel || "订单" };
}
