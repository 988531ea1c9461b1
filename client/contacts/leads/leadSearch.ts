// The phone search and the query of the lead list.
import { isOldShipperChannel } from "./leadChannel";
import type { LeadScope } from "./leadScope";

const MAX_PHONE_DIGITS = 11;
const MIN_SEARCH_DIGITS = 4;

/** What the phone box keeps of typed text: digits only, at most 11. */
export function phoneBoxDigits(typed: string): string {
  return typed.replace(/\D/g, "").slice(0, MAX_PHONE_DIGITS);
}

export type PhoneSearch = { searchPhone: string } | { error: "至少输入 4 位数字" };

/** Pressing "搜索": empty clears the search, one to three digits are refused. */
export function searchFromBox(typed: string): PhoneSearch {
  const digits = phoneBoxDigits(typed);
  if (digits.length > 0 && digits.length < MIN_SEARCH_DIGITS) return { error: "至少输入 4 位数字" };
  return { searchPhone: digits };
}

export function leadsQuery(
  channel: string,
  scope: LeadScope,
  searchPhone: string,
): Record<string, string> {
  const query: Record<string, string> = { channel };
  if (isOldShipperChannel(channel)) query.scope = scope;
  const digits = phoneBoxDigits(searchPhone);
  if (digits.length >= MIN_SEARCH_DIGITS) query.phone = digits;
  return query;
}

/** The cache key holds the scope on claim channels too, where it is not sent. */
export function leadsCacheKey(channel: string, scope: LeadScope, searchPhone: string): string {
  return [channel, scope, searchPhone].join("|");
}

/** An empty first list of open old-shipper leads is asked for once more, 1,600 ms later. */
export const EMPTY_LIST_RETRY_MS = 1_600;

export function shouldRetryEmptyList(
  channel: string,
  scope: LeadScope,
  searchPhone: string,
  leadCount: number,
): boolean {
  return isOldShipperChannel(channel) && scope === "open" && searchPhone === "" && leadCount === 0;
}
