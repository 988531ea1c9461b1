// The answer of GET "/leads": channels, the leads of the channel and scope asked for, counts.
import { asObject } from "../../core/values";
import { readLeads, type Lead } from "./lead";
import { readLeadChannels, type LeadChannel } from "./leadChannel";
import { readLeadCounts, type LeadCounts } from "./leadScope";

export type LeadsAnswer = { channels: LeadChannel[]; leads: Lead[]; counts: LeadCounts };

export function readLeadsAnswer(answer: unknown): LeadsAnswer {
  const x = asObject(answer);
  return {
    channels: readLeadChannels(x?.channels),
    leads: readLeads(x?.items),
    counts: readLeadCounts(x?.counts),
  };
}
