// Local reminders: stored in local storage, armed with one timer per key, shown as system
// notifications before the agreed time, and rebuilt from the store at every start.
import { now } from "../../core/clock";
import type { KeyValueStore } from "../platform/keyValueStore";
import type { SystemNotifications } from "../platform/systemNotifications";
import { timeUntilWallClock } from "../wallClock";
import { readReminders, writeReminders, type Reminder } from "./reminderStore";
import {
  CONTACT_REMINDER_ADVANCE_MINUTES,
  LEAD_REMINDER_ADVANCE_MINUTES,
  contactReminderPrefix,
  contactReminderText,
  leadReminderText,
  type ReminderText,
} from "./reminderTexts";

/** Browsers overflow a longer timer wait; longer waits are taken in steps of this size. */
export const LONGEST_TIMER_WAIT_MS = 2_147_000_000;
/** A reminder this little overdue is still worth showing. */
const LATE_GRACE_MS = 60_000;
/** A reminder whose fire time has just passed fires this soon instead. */
const SOONEST_FIRE_MS = 1_000;

export type ReminderDependencies = {
  store: KeyValueStore;
  notifications: SystemNotifications;
};

export type ReminderService = ReturnType<typeof createReminderService>;

export function createReminderService({ store, notifications }: ReminderDependencies) {
  const timers = new Map<string, ReturnType<typeof setTimeout>>();

  function stopTimer(key: string): void {
    const timer = timers.get(key);
    if (timer !== undefined) clearTimeout(timer);
    timers.delete(key);
  }

  function show(reminder: Reminder): void {
    notifications.show(reminder.title, reminder.body, reminder.key);
  }

  function remove(key: string): void {
    stopTimer(key);
    writeReminders(
      store,
      readReminders(store).filter((reminder) => reminder.key !== key),
    );
  }

  function arm(reminder: Reminder): void {
    stopTimer(reminder.key);
    const wait = reminder.fireAt - now();
    if (wait <= 0) {
      if (-wait < LATE_GRACE_MS) show(reminder);
      remove(reminder.key);
      return;
    }
    const timer = setTimeout(
      () => {
        timers.delete(reminder.key);
        if (now() >= reminder.fireAt) {
          show(reminder);
          remove(reminder.key);
        } else {
          arm(reminder);
        }
      },
      Math.min(wait, LONGEST_TIMER_WAIT_MS),
    );
    timers.set(reminder.key, timer);
  }

  function put(reminder: Reminder): void {
    const others = readReminders(store).filter((stored) => stored.key !== reminder.key);
    writeReminders(store, [...others, reminder]);
    arm(reminder);
  }

  /** Stores and arms a reminder `minutesBefore` the agreed time; an unreadable or long-past time stores nothing. */
  function schedule(text: ReminderText, at: string, minutesBefore: number): void {
    const current = now();
    const left = timeUntilWallClock(at, current);
    if (left === null) return;
    const fireTime = current + left - minutesBefore * 60_000;
    if (fireTime < current - LATE_GRACE_MS) return;
    put({ ...text, at, fireAt: Math.max(current + SOONEST_FIRE_MS, fireTime) });
  }

  /** Books (or replaces) the reminder of a lead's agreed shipment; yields whether notifications are allowed. */
  function bookLeadReminder(
    leadId: number,
    name: string,
    at: string,
    note: string,
  ): Promise<boolean> {
    const allowed = notifications.requestPermission();
    schedule(leadReminderText(leadId, name, at, note), at, LEAD_REMINDER_ADVANCE_MINUTES);
    return allowed;
  }

  /** Books the reminder of a contact appointment; yields whether notifications are allowed. */
  function bookContactReminder(
    appointmentId: number,
    name: string,
    purposeLabel: string,
    at: string,
  ): Promise<boolean> {
    const allowed = notifications.requestPermission();
    schedule(
      contactReminderText(appointmentId, name, purposeLabel, at),
      at,
      CONTACT_REMINDER_ADVANCE_MINUTES,
    );
    return allowed;
  }

  function cancelContactReminders(appointmentId: number): void {
    const prefix = contactReminderPrefix(appointmentId);
    for (const reminder of readReminders(store)) {
      if (reminder.key.startsWith(prefix)) remove(reminder.key);
    }
  }

  /** Drops reminders that fell due while the client was closed and arms the rest. */
  function restore(): void {
    void notifications.requestPermission();
    const cutoff = now() - LATE_GRACE_MS;
    const kept = readReminders(store).filter((reminder) => reminder.fireAt > cutoff);
    writeReminders(store, kept);
    for (const reminder of kept) arm(reminder);
  }

  return { bookLeadReminder, bookContactReminder, cancelContactReminders, restore };
}
