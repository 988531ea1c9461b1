// Lead ids the appointment-due popup has already shown today (Shanghai calendar day). Lists
// of earlier days stay in storage unread, so yesterday never hides today's items.
import { todayDate } from "../../core/time";
import { asNumber } from "../../core/values";
import { browserStore, readStoredJson, type KeyValueStore } from "../platform/keyValueStore";

export function daySeenKey(): string {
  return `qx.desktop.due.${todayDate()}`;
}

export function readDaySeen(store: KeyValueStore = browserStore): number[] {
  const stored = readStoredJson(store, daySeenKey());
  if (!Array.isArray(stored)) return [];
  return stored.map(asNumber).filter((id) => id > 0);
}

export function markDaySeen(leadId: number, store: KeyValueStore = browserStore): void {
  const seen = readDaySeen(store);
  if (seen.includes(leadId)) return;
  store.write(daySeenKey(), JSON.stringify([...seen, leadId]));
}
