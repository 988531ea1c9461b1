// What the address book's list shows: the query of a load, the lines of a row and the banner
// about shippers that have gone without a follow-up.
import { formatTimestamp } from "../../core/time";
import { asObject } from "../../core/values";
import { contactDisplayName, readContacts, type Contact, type ContactKind } from "../contact";

export type ContactScope = "mine" | "team";

export type ListFilter = { kind: ContactKind; scope: ContactScope; search: string };

export const INITIAL_FILTER: ListFilter = { kind: "owner", scope: "mine", search: "" };

/** The query of GET "/contacts": the search exactly as typed; team scope for managers only. */
export function contactListQuery(filter: ListFilter, isManager: boolean): Record<string, string> {
  return {
    kind: filter.kind,
    q: filter.search,
    scope: isManager && filter.scope === "team" ? "team" : "mine",
  };
}

export function readContactList(answer: unknown): Contact[] {
  return readContacts(asObject(answer)?.items);
}

export type ContactRowLines = { name: string; stale: boolean; phone: string; intake: string };

export function contactRowLines(contact: Contact): ContactRowLines {
  const phone = contact.phoneMasked || contact.phone;
  const followed = contact.lastFollowAt ? ` · ${formatTimestamp(contact.lastFollowAt)}` : "";
  return {
    name: contactDisplayName(contact),
    stale: contact.followStale,
    phone: contact.plate ? `${phone} · ${contact.plate}` : phone,
    intake: `${contact.intakeLabel}${followed}`,
  };
}

const NAMED_STALE = 8;

/** The banner's text, or null when it is not to be shown. */
export function staleBannerText(
  kind: ContactKind,
  dismissed: boolean,
  contacts: readonly Contact[],
): string | null {
  if (kind !== "owner" || dismissed) return null;
  const names = contacts.filter((c) => c.followStale).map(contactDisplayName);
  if (names.length === 0) return null;
  if (names.length === 1) return `${names[0]} 已经 3 天没有跟进，请尽快写跟进。`;
  const head = `有 ${names.length} 位货主已经 3 天没有跟进：${names.slice(0, NAMED_STALE).join("、")}`;
  return names.length > NAMED_STALE ? `${head} 等。请尽快写跟进。` : `${head}。请尽快写跟进。`;
}

export function scopeButtonLabel(scope: ContactScope): string {
  return scope === "team" ? "团队" : "我的";
}

export function otherScope(scope: ContactScope): ContactScope {
  return scope === "team" ? "mine" : "team";
}
