// iCalendar file of an agreed time, for importing into a system calendar. Times are written
// in UTC so the event lands right whatever zone the calendar program uses.
import { now } from "../../core/clock";
import { timeUntilWallClock } from "../wallClock";

const EVENT_LENGTH_MS = 30 * 60_000;
export const CALENDAR_MIME_TYPE = "text/calendar;charset=utf-8";

export type CalendarEvent = { title: string; at: string; description?: string };

function pad(n: number, width = 2): string {
  return String(n).padStart(width, "0");
}

/** UTC as YYYYMMDDTHHMMSSZ. */
export function calendarUtc(ms: number): string {
  const d = new Date(ms);
  return (
    `${pad(d.getUTCFullYear(), 4)}${pad(d.getUTCMonth() + 1)}${pad(d.getUTCDate())}` +
    `T${pad(d.getUTCHours())}${pad(d.getUTCMinutes())}${pad(d.getUTCSeconds())}Z`
  );
}

/** Escapes a text value; a CR LF or a lone CR is a line break too, so it cannot split a line. */
export function escapeCalendarText(text: string): string {
  return text
    .replace(/\\/g, "\\\\")
    .replace(/;/g, "\\;")
    .replace(/,/g, "\\,")
    .replace(/\r\n|\r|\n/g, "\\n");
}

function randomBase36(): string {
  return Math.random().toString(36).slice(2, 12) || "0";
}

/** The file's text, or null when the agreed time cannot be read. */
export function calendarText(
  { title, at, description }: CalendarEvent,
  nowMs: number = now(),
  randomId: () => string = randomBase36,
): string | null {
  const left = timeUntilWallClock(at, nowMs);
  if (left === null) return null;
  const start = calendarUtc(nowMs + left);
  const end = calendarUtc(nowMs + left + EVENT_LENGTH_MS);
  const summary = escapeCalendarText(title);
  const lines = [
    "BEGIN:VCALENDAR",
    "VERSION:2.0",
    "PRODID:-//VarnikCRM//Desktop//CN",
    "BEGIN:VEVENT",
    `UID:${start}-${randomId()}@zovad`,
    `DTSTAMP:${calendarUtc(nowMs)}`,
    `DTSTART:${start}`,
    `DTEND:${end}`,
    `SUMMARY:${summary}`,
    ...(description ? [`DESCRIPTION:${escapeCalendarText(description)}`] : []),
    "BEGIN:VALARM",
    "TRIGGER:-PT30M",
    "ACTION:DISPLAY",
    `DESCRIPTION:${summary}`,
    "END:VALARM",
    "END:VEVENT",
    "END:VCALENDAR",
  ];
  return lines.join("\r\n");
}

/** The title with the characters that file systems refuse turned into "_", plus ".ics". */
export function calendarFileName(title: string): string {
  return `${title.replace(/[\\/:*?"<>|]/g, "_")}.ics`;
}
