// The attendance view's month, its main button and its calendar.
import { formatClock, todayDate, weekdayIndex } from "../../core/time";
import { asObject, asText } from "../../core/values";
import type { AttendanceDay } from "./attendanceDay";

const MONTH_PATTERN = /^(\d{4})-(\d{2})$/;

/** The month of `todayDate`, YYYY-MM. */
export function currentMonth(): string {
  return todayDate().slice(0, 7);
}

/** The month `delta` months away, across year ends; the text unchanged when it is no month. */
export function shiftMonth(month: string, delta: number): string {
  const m = MONTH_PATTERN.exec(month);
  if (!m) return month;
  const index = Number(m[1]) * 12 + Number(m[2]) - 1 + delta;
  return `${String(Math.floor(index / 12)).padStart(4, "0")}-${String((index % 12) + 1).padStart(2, "0")}`;
}

/** The month the backend says it answered for, else the one asked for. */
export function answeredMonth(monthAnswer: unknown, requested: string): string {
  return asText(asObject(monthAnswer)?.month) || requested;
}

export type PunchButton = { label: string; disabled: boolean };

export function punchButton(today: AttendanceDay | undefined, busy: boolean): PunchButton {
  const done = !!today && today.clockInAtMs !== 0 && today.clockOutAtMs !== 0;
  const label = busy
    ? "提交中…"
    : !today || today.clockInAtMs === 0
      ? "上班打卡"
      : today.clockOutAtMs === 0
        ? "下班打卡"
        : "今日已完成";
  return { label, disabled: busy || done };
}

/** The heading of today's card: the button's label when not busy. */
export function todayHeading(today: AttendanceDay | undefined): string {
  return punchButton(today, false).label;
}

export function shiftLine(
  shift: { workStart: string; workEnd: string },
  today: AttendanceDay | undefined,
): string {
  return `班次 ${shift.workStart} – ${shift.workEnd} · 上班 ${formatClock(today?.clockInAtMs)} · 下班 ${formatClock(today?.clockOutAtMs)}`;
}

export const WEEKDAY_HEADS = ["一", "二", "三", "四", "五", "六", "日"] as const;

export type CalendarTone = "bad" | "normal" | "muted";

export type CalendarCell = {
  day: string;
  clockIn: string;
  clockOut: string;
  tone: CalendarTone;
};

export type MonthCalendar = { leadingBlanks: number; cells: CalendarCell[] };

function punchTime(ms: number): string {
  return ms === 0 ? "—" : formatClock(ms);
}

export function dayTone(day: AttendanceDay): CalendarTone {
  if (
    day.clockInStatus === "late" ||
    day.clockOutStatus === "early" ||
    day.dayStatus === "absent"
  ) {
    return "bad";
  }
  return day.isWorkday ? "normal" : "muted";
}

/** Blanks before the first listed day put each day under its weekday (Monday first). */
export function monthCalendar(days: readonly AttendanceDay[]): MonthCalendar {
  const today = todayDate();
  return {
    leadingBlanks: days.length > 0 ? Math.max(0, weekdayIndex(days[0].date)) : 0,
    cells: days.map((day) => ({
      day: day.date.slice(-2) + (day.date === today ? " · 今" : ""),
      clockIn: punchTime(day.clockInAtMs),
      clockOut: punchTime(day.clockOutAtMs),
      tone: dayTone(day),
    })),
  };
}
