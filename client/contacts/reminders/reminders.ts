// The client's one reminder service, on the web view's storage and notifications.
import { browserStore } from "../platform/keyValueStore";
import { browserNotifications } from "../platform/systemNotifications";
import { createReminderService } from "./reminderService";

const service = createReminderService({ store: browserStore, notifications: browserNotifications });

export const bookLeadReminder = service.bookLeadReminder;
export const bookContactReminder = service.bookContactReminder;
export const cancelContactReminders = service.cancelContactReminders;

/**
 * Called once by the app root before the first screen, signed in or not. It does not wait
 * for the notification prompt, so start-up is never held up by the user.
 */
export function restoreReminders(): void {
  service.restore();
}
