// Lead channels: the claim channel a1 and the old-shipper channels a to e.
import { asObjectList, asText } from "../../core/values";

export type LeadChannel = { key: string; label: string };

const OLD_SHIPPER_CHANNELS = ["a", "b", "c", "d", "e"];
const NAMED_OLD_SHIPPER_CHANNELS = ["b", "c", "d", "e"];

export const FALLBACK_LEAD_CHANNELS: readonly LeadChannel[] = [{ key: "a1", label: "A1渠道线索" }];

/** The channels the backend sent, without those lacking a key. */
export function readLeadChannels(value: unknown): LeadChannel[] {
  return asObjectList(value).flatMap((item) => {
    const key = asText(item.key);
    return key === "" ? [] : [{ key, label: asText(item.label) || key }];
  });
}

/** The channel tabs: the received channels, or the claim channel alone when none came. */
export function channelsToShow(received: readonly LeadChannel[]): readonly LeadChannel[] {
  return received.length > 0 ? received : FALLBACK_LEAD_CHANNELS;
}

/** Old-shipper channels are exactly a to e; every other key works as a claim channel. */
export function isOldShipperChannel(key: string): boolean {
  return OLD_SHIPPER_CHANNELS.includes(key);
}

/** The old-shipper channel a jump names: b to e as given, anything else a. */
export function oldShipperChannelOf(key: string): string {
  return NAMED_OLD_SHIPPER_CHANNELS.includes(key) ? key : "a";
}

/** After a load: the first received channel when the current one is not among those received. */
export function channelAfterLoad(current: string, received: readonly LeadChannel[]): string {
  const known = received.length === 0 || received.some((channel) => channel.key === current);
  return known ? current : received[0].key;
}
