// Requests by which one page asks the shell to open a place on another page.

/** Handed to the orders page: an order to open, or the following or reviews tab. */
export type FocusRequest = { orderId: number } | { following: true } | { reviews: true };

export type LeadScope = "open" | "followed" | "returning" | "holding";

/** Where the lead pool opens: its channel and scope, and optionally a lead to open or show. */
export type LeadStart = {
  channel: string;
  scope: LeadScope;
  leadId: number | null;
  focusId: number | null;
};

const NAMED_CHANNELS = ["b", "c", "d", "e"];

/** A channel from the backend or a popup: anything but b to e means the default pool "a". */
export function leadChannel(channel: string): string {
  return NAMED_CHANNELS.includes(channel) ? channel : "a";
}

export function returningLeadsStart(channel: string): LeadStart {
  return { channel: leadChannel(channel), scope: "returning", leadId: null, focusId: null };
}

export function followedLeadStart(leadId: number): LeadStart {
  return { channel: "a", scope: "followed", leadId, focusId: null };
}
