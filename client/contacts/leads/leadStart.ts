// Where callers open the lead pool screen.
import type { LeadScope } from "./leadScope";
import { oldShipperChannelOf } from "./leadChannel";

export type LeadStart = {
  channel: string;
  scope: LeadScope;
  leadId: number | null;
  focusId: number | null;
};

export const DEFAULT_LEAD_START: LeadStart = {
  channel: "a1",
  scope: "open",
  leadId: null,
  focusId: null,
};

/** Fed-back leads about to return to the pool, on the channel a message or warning names. */
export function returningLeadsStart(channel: string): LeadStart {
  return { channel: oldShipperChannelOf(channel), scope: "returning", leadId: null, focusId: null };
}

/** A due lead appointment, opened among the fed-back leads of channel a. */
export function dueLeadStart(leadId: number): LeadStart {
  return { channel: "a", scope: "followed", leadId, focusId: null };
}

/** The lead to select whenever a list arrives: the focus first, then the lead. */
export function leadToSelect(start: LeadStart): number | null {
  return start.focusId ?? start.leadId;
}
