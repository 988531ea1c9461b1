import { CARE_KEY, dueKeyFor, LOCKED_KEY, REMINDERS_KEY, SESSION_KEY } from "./storageKeys";

// Stored data outlives a release: a renamed key silently signs everybody out or unlocks them.
it.each([
  [SESSION_KEY, "qx.desktop.session"],
  [CARE_KEY, "qx.desktop.reading.care"],
  [REMINDERS_KEY, "qx.desktop.reminders"],
  [LOCKED_KEY, "qx.desktop.locked"],
  [dueKeyFor("2026-03-05"), "qx.desktop.due.2026-03-05"],
])("key %s", (key, expected) => {
  expect(key).toBe(expected);
});
