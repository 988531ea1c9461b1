// The reminders kept on this computer, one JSON array in local storage. The list belongs to
// the web view profile, not to a signed-in user, so logging out leaves it in place.
import { asObjectList, asText } from "../../core/values";
import { readStoredJson, type KeyValueStore } from "../platform/keyValueStore";

export const REMINDER_STORE_KEY = "qx.desktop.reminders";

export type Reminder = {
  key: string;
  title: string;
  body: string;
  /** The agreed time, YYYY-MM-DD HH:MM, as sent to the backend. */
  at: string;
  /** When to notify, epoch ms. */
  fireAt: number;
};

/** Stored reminders; an unreadable store reads as empty and entries without key or fireAt are skipped. */
export function readReminders(store: KeyValueStore): Reminder[] {
  const reminders: Reminder[] = [];
  for (const entry of asObjectList(readStoredJson(store, REMINDER_STORE_KEY))) {
    const { key, fireAt } = entry;
    if (typeof key !== "string" || typeof fireAt !== "number" || !Number.isFinite(fireAt)) continue;
    reminders.push({
      key,
      title: asText(entry.title),
      body: asText(entry.body),
      at: asText(entry.at),
      fireAt,
    });
  }
  return reminders;
}

export function writeReminders(store: KeyValueStore, reminders: Reminder[]): void {
  store.write(REMINDER_STORE_KEY, JSON.stringify(reminders));
}
