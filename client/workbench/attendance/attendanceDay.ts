// Attendance days, the month summary and the shift, as the backend reports them.
import { asFlag, asNumber, asObject, asObjectList, asText } from "../../core/values";

export type AttendanceDay = {
  date: string;
  clockInAtMs: number;
  clockOutAtMs: number;
  clockInStatus: string;
  clockOutStatus: string;
  dayStatus: string;
  isWorkday: boolean;
};

export type MonthSummary = {
  workdays: number;
  present: number;
  normal: number;
  late: number;
  early: number;
  absent: number;
};

export type Shift = { workStart: string; workEnd: string };

export const DEFAULT_SHIFT: Shift = { workStart: "09:00", workEnd: "18:00" };

/** A day, or undefined when it has no date. */
export function readAttendanceDay(value: unknown): AttendanceDay | undefined {
  const x = asObject(value);
  const date = asText(x?.date);
  if (!x || date === "") return undefined;
  return {
    date,
    clockInAtMs: asNumber(x.clockInAtMs),
    clockOutAtMs: asNumber(x.clockOutAtMs),
    clockInStatus: asText(x.clockInStatus),
    clockOutStatus: asText(x.clockOutStatus),
    dayStatus: asText(x.dayStatus),
    isWorkday: asFlag(x.isWorkday),
  };
}

export function readAttendanceDays(value: unknown): AttendanceDay[] {
  return asObjectList(value).flatMap((item) => readAttendanceDay(item) ?? []);
}

export function readMonthSummary(value: unknown): MonthSummary {
  const x = asObject(value);
  return {
    workdays: asNumber(x?.workdays),
    present: asNumber(x?.present),
    normal: asNumber(x?.normal),
    late: asNumber(x?.late),
    early: asNumber(x?.early),
    absent: asNumber(x?.absent),
  };
}

export function summaryLine(s: MonthSummary): string {
  return `应出勤 ${s.workdays} · 出勤 ${s.present} · 正常 ${s.normal} · 迟到 ${s.late} · 早退 ${s.early} · 缺勤 ${s.absent}`;
}

/** The shift of the today answer, else of the month answer, else the one already shown. */
export function readShift(todayAnswer: unknown, monthAnswer: unknown, previous: Shift): Shift {
  const schedule =
    asObject(asObject(todayAnswer)?.schedule) ?? asObject(asObject(monthAnswer)?.schedule);
  if (!schedule) return previous;
  return {
    workStart: asText(schedule.workStart) || DEFAULT_SHIFT.workStart,
    workEnd: asText(schedule.workEnd) || DEFAULT_SHIFT.workEnd,
  };
}
