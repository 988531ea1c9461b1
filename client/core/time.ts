// Display and calendar helpers. Every calendar rule runs in Asia/Shanghai, which has kept
// UTC+8 without daylight saving since 1991, so a fixed offset gives the same answers as the
// zone database without depending on the computer's own zone.
import { now } from "./clock";

const SHANGHAI_OFFSET_MS = 8 * 60 * 60 * 1000;
const DAY_MS = 24 * 60 * 60 * 1000;
const DATE_PATTERN = /^(\d{4})-(\d{2})-(\d{2})$/;

const moneyFormat = new Intl.NumberFormat("zh-CN", { maximumFractionDigits: 2 });

function pad(n: number, width = 2): string {
  return String(n).padStart(width, "0");
}

/** A Date whose UTC fields read as the Shanghai wall clock of the moment. */
function shanghaiWall(ms: number): Date {
  return new Date(ms + SHANGHAI_OFFSET_MS);
}

function dateText(wall: Date): string {
  return `${pad(wall.getUTCFullYear(), 4)}-${pad(wall.getUTCMonth() + 1)}-${pad(wall.getUTCDate())}`;
}

function parseDate(date: string): Date | undefined {
  const m = DATE_PATTERN.exec(date);
  if (!m) return undefined;
  return new Date(Date.UTC(Number(m[1]), Number(m[2]) - 1, Number(m[3])));
}

export function formatMoney(n: number | null | undefined): string {
  if (typeof n !== "number" || !Number.isFinite(n)) return "—";
  return `¥${moneyFormat.format(n)}`;
}

/** Backend timestamp text shortened to YYYY-MM-DD HH:MM, without any zone conversion. */
export function formatTimestamp(text: string): string {
  if (text === "") return "";
  return text
    .replace("T", " ")
    .replace(/\.\d+Z?$/, "")
    .slice(0, 16);
}

export function shanghaiDateTime(ms: number): string {
  const wall = shanghaiWall(ms);
  const time = `${pad(wall.getUTCHours())}:${pad(wall.getUTCMinutes())}:${pad(wall.getUTCSeconds())}`;
  return `${dateText(wall)} ${time}`;
}

export function hoursFromNow(hours: number): string {
  return shanghaiDateTime(now() + hours * 60 * 60 * 1000);
}

export function todayDate(): string {
  return dateText(shanghaiWall(now()));
}

export function tomorrowNineAm(): string {
  return `${addDays(todayDate(), 1)} 09:00:00`;
}

export function formatClock(ms: number | null | undefined): string {
  if (!ms) return "--:--";
  const wall = shanghaiWall(ms);
  return `${pad(wall.getUTCHours())}:${pad(wall.getUTCMinutes())}`;
}

export type DateRange = { from: string; to: string };

/** "all", "today", "week" (seven days ending today) or anything else for this month. */
export function dateRangeFor(range: string): DateRange {
  if (range === "all") return { from: "", to: "" };
  const today = todayDate();
  if (range === "today") return { from: today, to: today };
  if (range === "week") return { from: addDays(today, -6), to: today };
  return { from: `${today.slice(0, 8)}01`, to: today };
}

/** Monday 0 to Sunday 6; -1 when the text is not a YYYY-MM-DD date. */
export function weekdayIndex(date: string): number {
  const day = parseDate(date);
  if (!day) return -1;
  return (day.getUTCDay() + 6) % 7;
}

/** The date n calendar days later; empty text when the text is not a YYYY-MM-DD date. */
export function addDays(date: string, n: number): string {
  const day = parseDate(date);
  if (!day) return "";
  return dateText(new Date(day.getTime() + Math.trunc(n) * DAY_MS));
}
