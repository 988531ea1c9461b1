// The call log: entries of calls made through the system and the texts of their rows.
import { ApiError } from "../core/apiError";
import { formatTimestamp } from "../core/time";
import { asNumber, asObject, asObjectList, asText } from "../core/values";

export type CallLogEntry = {
  id: number;
  party: string;
  phoneMasked: string;
  displayName: string;
  employeeName: string;
  createdAt: string;
  orderId: number;
  orderNo: string;
  origin: string;
  dest: string;
  canRedial: boolean;
  canOpen: boolean;
};

export type CallScope = "mine" | "team";
export type PartyFilter = "" | "shipper" | "driver";

function readEntry(item: Record<string, unknown>): CallLogEntry {
  return {
    id: asNumber(item.id),
    party: asText(item.party),
    phoneMasked: asText(item.phoneMasked),
    displayName: asText(item.displayName),
    employeeName: asText(item.employeeName),
    createdAt: asText(item.createdAt),
    orderId: asNumber(item.orderId),
    orderNo: asText(item.orderNo),
    origin: asText(item.origin),
    dest: asText(item.dest),
    canRedial: item.canRedial === true,
    canOpen: item.canOpen === true,
  };
}

/** The `items` of GET /calls/logs; entries without a positive id are dropped. */
export function readCallLogs(answer: unknown): CallLogEntry[] {
  return asObjectList(asObject(answer)?.items)
    .map(readEntry)
    .filter((c) => c.id > 0);
}

export function partyLabel(party: string): string {
  return party === "driver" ? "司机" : "货主";
}

export function callPartyName(c: CallLogEntry): string {
  return c.displayName || "未知联系人";
}

/** Entries of the chosen party; an empty filter keeps all. */
export function filterByParty(list: CallLogEntry[], party: PartyFilter): CallLogEntry[] {
  return party === "" ? list : list.filter((c) => c.party === party);
}

/** Non-managers always see their own calls. */
export function effectiveScope(scope: CallScope, isManager: boolean): CallScope {
  return isManager ? scope : "mine";
}

export function callPhoneLine(c: CallLogEntry): string {
  return c.employeeName ? `${c.phoneMasked} · ${c.employeeName}` : c.phoneMasked;
}

/** Order number and route (only when both ends are known) joined by " · ", then the time. */
export function callOrderLine(c: CallLogEntry): string {
  const route = c.origin && c.dest ? `${c.origin} → ${c.dest}` : "";
  const order = [c.orderNo, route].filter((part) => part !== "").join(" · ");
  const time = formatTimestamp(c.createdAt);
  return order ? `${order} ${time}` : time;
}

function orDash(text: string): string {
  return text || "—";
}

/** The four labelled values of a call's detail. */
export function callDetailValues(c: CallLogEntry): [string, string][] {
  const route = c.origin || c.dest ? `${orDash(c.origin)} → ${orDash(c.dest)}` : "—";
  return [
    ["号码", orDash(c.phoneMasked)],
    ["员工", orDash(c.employeeName)],
    ["订单", orDash(c.orderNo)],
    ["线路", route],
  ];
}

export function callDetailLine(c: CallLogEntry): string {
  return `${partyLabel(c.party)} · ${formatTimestamp(c.createdAt)}`;
}

export function digitsOf(text: string): string {
  return text.replace(/\D/g, "");
}

const MIN_REDIAL_DIGITS = 7;

/** The digits of a redial answer's phone; too few to dial is a failure. */
export function redialNumber(answer: unknown): string {
  const digits = digitsOf(asText(asObject(answer)?.phone));
  if (digits.length < MIN_REDIAL_DIGITS) throw new ApiError(0, "没有可回拨的号码");
  return digits;
}

/** The saved work phone: the answer's digits, or the sent ones when it has none. */
export function savedWorkPhone(answer: unknown, sent: string): string {
  return digitsOf(asText(asObject(answer)?.phone)) || sent;
}

export function callOpensOrder(c: CallLogEntry): boolean {
  return c.canOpen && c.orderId > 0;
}
