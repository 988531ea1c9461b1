// Stages of a following order and the stage button they lead to.
import type { Order } from "./orderRecord";

export type LogisticsStep = { code: string; label: string };

export const LOGISTICS_STEPS: readonly LogisticsStep[] = [
  { code: "lp_inquiry", label: "找车" },
  { code: "lp_driver_assigned", label: "已配车" },
  { code: "lp_loading", label: "装货" },
  { code: "lp_in_transit", label: "运输" },
  { code: "lp_delivered", label: "送达" },
];

/** Driver matching is still the truck-finding stage for the user. */
export function normalizedProgress(progress: string): string {
  return progress === "" || progress === "lp_driver_matching" ? "lp_inquiry" : progress;
}

export function logisticsStepIndex(progress: string): number {
  const code = normalizedProgress(progress);
  return Math.max(
    0,
    LOGISTICS_STEPS.findIndex((step) => step.code === code),
  );
}

export function logisticsStepLabel(progress: string): string {
  const code = normalizedProgress(progress);
  return LOGISTICS_STEPS.find((step) => step.code === code)?.label ?? "";
}

const NEXT_ACTION_BY_STAGE: Readonly<Record<string, string>> = {
  lp_driver_assigned: "标记装货",
  lp_loading: "标记发车",
  lp_in_transit: "标记送达",
};

/** The stage button's label, or undefined when the order has no stage to advance now. */
export function nextLogisticsAction(
  order: Pick<Order, "canSubmitDeal" | "nextLogisticsAction" | "logisticsProgress">,
): string | undefined {
  if (order.canSubmitDeal || order.nextLogisticsAction === "assign_driver") return undefined;
  return NEXT_ACTION_BY_STAGE[normalizedProgress(order.logisticsProgress)];
}
