// To-dos arrive from the backend as ready display rows; the client sorts them into lanes and
// knows what each one refers to.
import { asNumber, asObject, asObjectList, asText } from "../../core/values";

export type TodoLane = "lead" | "contact" | "other" | "review";

export type TodoItem = {
  id: string;
  lane: string;
  channel: string;
  refId: number;
  tag: string;
  title: string;
  detail: string;
  whenText: string;
};

const LANES: readonly TodoLane[] = ["lead", "contact", "other", "review"];
const LEAD_PREFIXES = ["booked-", "lead-", "return-", "hold-", "claim-"];
const CONTACT_PREFIXES = ["appt-", "contact-"];
const NO_NUMBER_PREFIXES = ["appt-", "claim-"];
const DECIMAL_ID = /^\d+$/;

function startsWithAny(text: string, prefixes: readonly string[]): boolean {
  return prefixes.some((prefix) => text.startsWith(prefix));
}

/** A to-do, or undefined when it has no id. */
export function readTodoItem(value: unknown): TodoItem | undefined {
  const x = asObject(value);
  const id = asText(x?.id);
  if (!x || id === "") return undefined;
  return {
    id,
    lane: asText(x.lane),
    channel: asText(x.channel),
    refId: asNumber(x.refId),
    tag: asText(x.tag),
    title: asText(x.title),
    detail: asText(x.detail),
    whenText: asText(x.whenText),
  };
}

export function readTodoItems(value: unknown): TodoItem[] {
  return asObjectList(value).flatMap((item) => readTodoItem(item) ?? []);
}

/** The item's own lane when it names one, else the lane its id's prefix implies. */
export function todoLane(item: Pick<TodoItem, "id" | "lane">): TodoLane {
  if ((LANES as readonly string[]).includes(item.lane)) return item.lane as TodoLane;
  if (startsWithAny(item.id, LEAD_PREFIXES)) return "lead";
  if (startsWithAny(item.id, CONTACT_PREFIXES)) return "contact";
  return "other";
}

/**
 * The lead, contact or order the to-do refers to: `refId` when positive; else the number after
 * the id's first "-" (appointment and claim ids carry none); 0 when there is no such number.
 */
export function todoReference(item: Pick<TodoItem, "id" | "refId">): number {
  if (item.refId > 0) return item.refId;
  if (startsWithAny(item.id, NO_NUMBER_PREFIXES)) return 0;
  const dash = item.id.indexOf("-");
  const written = dash < 0 ? item.id : item.id.slice(dash + 1);
  // Decimal digits only: "0x1A" or "1e3" in an id would otherwise open an unrelated record.
  return DECIMAL_ID.test(written) ? Number(written) : 0;
}
