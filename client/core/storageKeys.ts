// Every key the UI keeps in the web view's local storage; nothing else is stored there.
export const SESSION_KEY = "qx.desktop.session";
export const CARE_KEY = "qx.desktop.reading.care";
export const REMINDERS_KEY = "qx.desktop.reminders";
export const LOCKED_KEY = "qx.desktop.locked";
const DUE_KEY_PREFIX = "qx.desktop.due.";

/** Lead ids already shown by the appointment-due popup on the given Shanghai date. */
export function dueKeyFor(date: string): string {
  return `${DUE_KEY_PREFIX}${date}`;
}
