// System notifications behind a seam. Every failure is silent: a reminder that cannot be
// shown is dropped all the same.

export interface SystemNotifications {
  /** Asks the user when undecided; resolves whether notifications are allowed. */
  requestPermission(): Promise<boolean>;
  /** A newer notification with the same tag replaces the older one. */
  show(title: string, body: string, tag: string): void;
}

function notificationFacility(): typeof Notification | undefined {
  return typeof window !== "undefined" && "Notification" in window
    ? window.Notification
    : undefined;
}

export const browserNotifications: SystemNotifications = {
  async requestPermission() {
    const facility = notificationFacility();
    if (!facility) return false;
    if (facility.permission === "granted") return true;
    if (facility.permission === "denied") return false;
    try {
      return (await facility.requestPermission()) === "granted";
    } catch {
      return false;
    }
  },
  show(title, body, tag) {
    const facility = notificationFacility();
    if (!facility) return;
    try {
      new facility(title, { body, tag });
    } catch {
      // Nothing to tell the user: the reminder is removed either way.
    }
  },
};
