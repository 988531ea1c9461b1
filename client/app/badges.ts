import { asNumber, asObject } from "../core/values";

export type BadgeCounts = { message: number; workbench: number; pending: number };

export const NO_BADGES: BadgeCounts = { message: 0, workbench: 0, pending: 0 };

/** Reads GET /me/badges; the message count falls back to unread notifications only when absent. */
export function readBadges(answer: unknown): BadgeCounts {
  const badges = asObject(answer) ?? {};
  const hasMessageBadge = badges.messageBadge !== undefined && badges.messageBadge !== null;
  return {
    message: asNumber(hasMessageBadge ? badges.messageBadge : badges.unreadNotifications),
    workbench: asNumber(badges.workbenchBadge),
    pending: asNumber(badges.pendingAcceptCount),
  };
}
