// Badges count up to 99 and show "99+" above.

/** The badge text of a count, or empty text when no badge shows. */
export function badgeText(count: number): string {
  if (!(count > 0)) return "";
  return count > 99 ? "99+" : String(count);
}
