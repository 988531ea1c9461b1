// Agreed times and reclaim times are Shanghai wall-clock texts (UTC+8, no daylight saving),
// whatever zone the computer is set to.
import { now } from "../core/clock";

const SHANGHAI_OFFSET_MS = 8 * 60 * 60 * 1000;
const WHOLE_NUMBER = /^\d+$/;

/** Trimmed text with its first "T" as a blank and any fraction of seconds dropped. */
function normaliseWallClock(text: string): string {
  return text
    .trim()
    .replace("T", " ")
    .replace(/\.\d+Z?$/, "");
}

function wholeNumbers(parts: string[]): number[] | null {
  return parts.every((part) => WHOLE_NUMBER.test(part)) ? parts.map(Number) : null;
}

/** Epoch ms of a "YYYY-MM-DD HH:MM[:SS]" Shanghai wall-clock text, or null when unreadable. */
export function wallClockInstant(text: string): number | null {
  const cut = normaliseWallClock(text).slice(0, 19);
  if (cut.length < 16) return null;
  const [datePart, timePart = ""] = cut.split(" ");
  const dateFields = wholeNumbers(datePart.split("-"));
  const timeFields = timePart.split(":");
  if (timeFields.length < 2 || timeFields.length > 3) return null;
  const clockFields = wholeNumbers(timeFields);
  if (!dateFields || dateFields.length !== 3 || !clockFields) return null;
  const [year, month, day] = dateFields;
  const [hour, minute, second = 0] = clockFields;
  return Date.UTC(year, month - 1, day, hour, minute, second) - SHANGHAI_OFFSET_MS;
}

/** Milliseconds from now until the wall-clock text (negative when past), or null. */
export function timeUntilWallClock(text: string, nowMs: number = now()): number | null {
  const instant = wallClockInstant(text);
  return instant === null ? null : instant - nowMs;
}
