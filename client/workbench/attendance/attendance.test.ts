import { setClockForTests } from "../../core/clock";
import {
  DEFAULT_SHIFT,
  readAttendanceDay,
  readAttendanceDays,
  readMonthSummary,
  readShift,
  summaryLine,
  type AttendanceDay,
} from "./attendanceDay";
import {
  answeredMonth,
  currentMonth,
  monthCalendar,
  punchButton,
  shiftLine,
  shiftMonth,
} from "./attendanceMonth";

const shanghai = (text: string) => Date.parse(`${text.replace(" ", "T")}+08:00`);

function day(fields: Partial<AttendanceDay> & { date: string }): AttendanceDay {
  return {
    clockInAtMs: 0,
    clockOutAtMs: 0,
    clockInStatus: "",
    clockOutStatus: "",
    dayStatus: "",
    isWorkday: true,
    ...fields,
  };
}

afterEach(() => setClockForTests(null));

describe("attendance records", () => {
  it("drops days without a date and reads flags tolerantly", () => {
    const days = readAttendanceDays([
      { date: "2026-03-02", clockInAtMs: "1", isWorkday: 1 },
      { date: "" },
      {},
    ]);
    expect(days).toEqual([day({ date: "2026-03-02", clockInAtMs: 1, isWorkday: true })]);
    expect(readAttendanceDay({ date: "2026-03-07", isWorkday: "no" })?.isWorkday).toBe(false);
  });

  it("writes the summary line, missing figures as 0", () => {
    expect(summaryLine(readMonthSummary({ workdays: 22, present: 20, normal: 18, late: 2 }))).toBe(
      "应出勤 22 · 出勤 20 · 正常 18 · 迟到 2 · 早退 0 · 缺勤 0",
    );
  });

  it.each([
    [
      "today's schedule",
      { schedule: { workStart: "08:30", workEnd: "" } },
      { schedule: { workStart: "10:00" } },
      { workStart: "08:30", workEnd: "18:00" },
    ],
    [
      "the month's schedule",
      {},
      { schedule: { workStart: "10:00", workEnd: "19:00" } },
      { workStart: "10:00", workEnd: "19:00" },
    ],
    ["neither", {}, {}, { workStart: "07:00", workEnd: "16:00" }],
  ])("takes the shift from %s", (_case, todayAnswer, monthAnswer, shift) => {
    expect(readShift(todayAnswer, monthAnswer, { workStart: "07:00", workEnd: "16:00" })).toEqual(
      shift,
    );
  });
});

describe("months", () => {
  it.each([
    ["2026-01", -1, "2025-12"],
    ["2025-12", 1, "2026-01"],
    ["2026-03", 1, "2026-04"],
    ["2026-03", -1, "2026-02"],
    ["bad", 1, "bad"],
  ])("%s moved by %i is %s", (month, delta, moved) => {
    expect(shiftMonth(month, delta)).toBe(moved);
  });

  it("starts on the Shanghai month and shows the month the backend answered for", () => {
    setClockForTests(() => shanghai("2026-04-01 00:30:00"));
    expect(currentMonth()).toBe("2026-04");
    expect(answeredMonth({ month: "2026-03" }, "2026-04")).toBe("2026-03");
    expect(answeredMonth({ month: 3 }, "2026-04")).toBe("2026-04");
  });
});

describe("punch button", () => {
  const inAt = shanghai("2026-03-05 08:55:00");
  const outAt = shanghai("2026-03-05 18:02:00");

  it.each([
    [undefined, false, { label: "上班打卡", disabled: false }],
    [day({ date: "2026-03-05" }), false, { label: "上班打卡", disabled: false }],
    [day({ date: "2026-03-05", clockInAtMs: inAt }), false, { label: "下班打卡", disabled: false }],
    [
      day({ date: "2026-03-05", clockInAtMs: inAt, clockOutAtMs: outAt }),
      false,
      { label: "今日已完成", disabled: true },
    ],
    [day({ date: "2026-03-05", clockInAtMs: inAt }), true, { label: "提交中…", disabled: true }],
  ])("today %j, busy %s", (today, busy, button) => {
    expect(punchButton(today, busy)).toEqual(button);
  });

  it("writes the shift line in Shanghai time", () => {
    expect(shiftLine(DEFAULT_SHIFT, undefined)).toBe(
      "班次 09:00 – 18:00 · 上班 --:-- · 下班 --:--",
    );
    expect(shiftLine(DEFAULT_SHIFT, day({ date: "2026-03-05", clockInAtMs: inAt }))).toBe(
      "班次 09:00 – 18:00 · 上班 08:55 · 下班 --:--",
    );
  });
});

describe("month calendar", () => {
  it("puts a month starting on Sunday after six blanks and marks today", () => {
    setClockForTests(() => shanghai("2026-03-02 09:00:00"));
    const calendar = monthCalendar([
      day({ date: "2026-03-01", isWorkday: false }),
      day({
        date: "2026-03-02",
        clockInAtMs: shanghai("2026-03-02 09:05:00"),
        clockInStatus: "late",
      }),
      day({
        date: "2026-03-03",
        clockInAtMs: shanghai("2026-03-03 08:50:00"),
        clockOutAtMs: shanghai("2026-03-03 18:00:00"),
      }),
      day({ date: "2026-03-04", dayStatus: "absent" }),
      day({
        date: "2026-03-05",
        clockOutStatus: "early",
        clockOutAtMs: shanghai("2026-03-05 16:00:00"),
      }),
    ]);
    expect(calendar.leadingBlanks).toBe(6);
    expect(calendar.cells).toEqual([
      { day: "01", clockIn: "—", clockOut: "—", tone: "muted" },
      { day: "02 · 今", clockIn: "09:05", clockOut: "—", tone: "bad" },
      { day: "03", clockIn: "08:50", clockOut: "18:00", tone: "normal" },
      { day: "04", clockIn: "—", clockOut: "—", tone: "bad" },
      { day: "05", clockIn: "—", clockOut: "16:00", tone: "bad" },
    ]);
  });

  it("has no blanks before a month starting on Monday, nor for an empty month", () => {
    expect(monthCalendar([day({ date: "2026-06-01" })]).leadingBlanks).toBe(0);
    expect(monthCalendar([])).toEqual({ leadingBlanks: 0, cells: [] });
  });
});
