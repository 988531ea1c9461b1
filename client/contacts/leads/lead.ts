// A lead of the lead pool, read tolerantly from the backend's list.
import {
  asFlag,
  asNumber,
  asObject,
  asObjectList,
  asOptionalNumber,
  asText,
} from "../../core/values";

export type Lead = {
  id: number;
  channel: string;
  channelLabel: string;
  statusLabel: string;
  contactName: string;
  contactPhone: string;
  cargoName: string;
  weightTons: number | undefined;
  vehicleType: string;
  vehicleLength: string;
  origin: string;
  dest: string;
  freightAmount: number | undefined;
  remark: string;
  canClaim: boolean;
  deadlineExpired: boolean;
  dealCount: number;
  lastDealAt: string;
  result: string;
  reclaimAt: string;
  reclaimKind: string;
};

/** A Lead, or undefined for anything without a positive id. */
export function readLead(value: unknown): Lead | undefined {
  const x = asObject(value);
  const id = asNumber(x?.id);
  if (!x || id <= 0) return undefined;
  return {
    id,
    channel: asText(x.channel),
    channelLabel: asText(x.channelLabel),
    statusLabel: asText(x.statusLabel),
    contactName: asText(x.contactName),
    contactPhone: asText(x.contactPhone),
    cargoName: asText(x.cargoName),
    weightTons: asOptionalNumber(x.weightTons),
    vehicleType: asText(x.vehicleType),
    vehicleLength: asText(x.vehicleLength),
    origin: asText(x.origin),
    dest: asText(x.dest),
    freightAmount: asOptionalNumber(x.freightAmount),
    remark: asText(x.remark),
    canClaim: asFlag(x.canClaim),
    deadlineExpired: asFlag(x.deadlineExpired),
    dealCount: asNumber(x.dealCount),
    lastDealAt: asText(x.lastDealAt),
    result: asText(x.result),
    reclaimAt: asText(x.reclaimAt),
    reclaimKind: asText(x.reclaimKind),
  };
}

export function readLeads(value: unknown): Lead[] {
  return asObjectList(value).flatMap((item) => readLead(item) ?? []);
}

export function leadDisplayName(lead: Pick<Lead, "contactName">): string {
  return lead.contactName || "货主";
}

/** The claim button shows only while the lead can be claimed and its deadline holds. */
export function canShowClaim(lead: Pick<Lead, "canClaim" | "deadlineExpired">): boolean {
  return lead.canClaim && !lead.deadlineExpired;
}
