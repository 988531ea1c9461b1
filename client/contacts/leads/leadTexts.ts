// The lines of a lead's list row and pane.
import { formatMoney } from "../../core/time";
import { feedbackResultText } from "../oldShipper/feedbackResult";
import type { Lead } from "./lead";

export function leadTag(lead: Pick<Lead, "statusLabel" | "channelLabel">): string {
  return lead.statusLabel || lead.channelLabel;
}

export function leadRoute(lead: Pick<Lead, "origin" | "dest">): string {
  return `${lead.origin || "—"} → ${lead.dest || "—"}`;
}

/** Cargo and length, then the deal count when there are deals and the last feedback when set. */
export function leadRowDetail(
  lead: Pick<Lead, "cargoName" | "vehicleLength" | "dealCount" | "result">,
): string {
  const deals = lead.dealCount !== 0 ? `· 成交 ${lead.dealCount}` : "";
  const result = lead.result ? ` · ${feedbackResultText(lead.result)}` : "";
  return `${lead.cargoName} ${lead.vehicleLength} ${deals}${result}`;
}

/** The pane's number line on claim channels. */
export function claimLeadLine(lead: Pick<Lead, "contactPhone" | "freightAmount">): string {
  return `${lead.contactPhone || "号码未公开"} · ${formatMoney(lead.freightAmount)}`;
}

export const OLD_SHIPPER_PANE_LINE = "老货主跟进 · 号码在下方卡片里，可复制后用微信/座机打";
export const CLAIM_CHANNEL_LINE =
  "挖掘客户线索。24 小时未认领会回到线索池。这里是认领，不是老货主跟进。";
