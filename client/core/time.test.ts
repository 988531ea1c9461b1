import { setClockForTests } from "./clock";
import {
  addDays,
  dateRangeFor,
  formatClock,
  formatMoney,
  formatTimestamp,
  hoursFromNow,
  shanghaiDateTime,
  todayDate,
  tomorrowNineAm,
  weekdayIndex,
} from "./time";

function pinClock(iso: string): void {
  const ms = Date.parse(iso);
  setClockForTests(() => ms);
}

afterEach(() => setClockForTests(null));

describe("formatMoney", () => {
  it.each([
    [8000, "¥8,000"],
    [12345.678, "¥12,345.68"],
    [0, "¥0"],
    [0.5, "¥0.5"],
    [1234567, "¥1,234,567"],
    [-2500, "¥-2,500"],
    [Number.NaN, "—"],
    [Number.POSITIVE_INFINITY, "—"],
    [null, "—"],
    [undefined, "—"],
  ])("%j gives %s", (n, expected) => {
    expect(formatMoney(n)).toBe(expected);
  });
});

describe("formatTimestamp", () => {
  it.each([
    ["2026-03-05T14:07:09.123Z", "2026-03-05 14:07"],
    ["2026-03-05T14:07:09.123", "2026-03-05 14:07"],
    ["2026-03-05T14:07:09Z", "2026-03-05 14:07"],
    ["2026-03-05 14:07:09", "2026-03-05 14:07"],
    ["2026-03-05T14:07", "2026-03-05 14:07"],
    ["2026-03-05", "2026-03-05"],
    ["", ""],
  ])("%s gives %s", (text, expected) => {
    expect(formatTimestamp(text)).toBe(expected);
  });
});

describe("Shanghai wall clock", () => {
  it.each([
    // 16:30 UTC is already the next day in Shanghai, while Los Angeles is still a day behind.
    ["2026-03-04T16:30:05Z", "2026-03-05 00:30:05", "2026-03-05", "00:30"],
    ["2026-03-05T15:59:59Z", "2026-03-05 23:59:59", "2026-03-05", "23:59"],
    ["2026-12-31T16:00:00Z", "2027-01-01 00:00:00", "2027-01-01", "00:00"],
    ["2026-07-01T04:07:00Z", "2026-07-01 12:07:00", "2026-07-01", "12:07"],
  ])("%s is %s in Shanghai", (iso, dateTime, date, clock) => {
    const ms = Date.parse(iso);
    pinClock(iso);
    expect(shanghaiDateTime(ms)).toBe(dateTime);
    expect(todayDate()).toBe(date);
    expect(formatClock(ms)).toBe(clock);
  });

  it.each([[0], [null], [undefined]])("formatClock of %j is --:--", (ms) => {
    expect(formatClock(ms)).toBe("--:--");
  });

  it("counts hours from the pinned moment", () => {
    pinClock("2026-03-05T15:00:00Z");
    expect(hoursFromNow(2)).toBe("2026-03-06 01:00:00");
    expect(hoursFromNow(-24)).toBe("2026-03-04 23:00:00");
  });

  it.each([
    ["2026-03-04T16:30:00Z", "2026-03-06 09:00:00"],
    ["2026-12-31T10:00:00Z", "2027-01-01 09:00:00"],
    ["2028-02-28T12:00:00Z", "2028-02-29 09:00:00"],
  ])("tomorrow nine o'clock after %s is %s", (iso, expected) => {
    pinClock(iso);
    expect(tomorrowNineAm()).toBe(expected);
  });
});

describe("dateRangeFor", () => {
  it.each([
    ["2026-03-05T04:00:00Z", "week", "2026-02-27", "2026-03-05"],
    ["2026-03-05T04:00:00Z", "today", "2026-03-05", "2026-03-05"],
    ["2026-03-05T04:00:00Z", "month", "2026-03-01", "2026-03-05"],
    ["2026-03-05T04:00:00Z", "anything", "2026-03-01", "2026-03-05"],
    ["2026-03-05T04:00:00Z", "all", "", ""],
    // Still 28 February in Los Angeles, already 1 March in Shanghai.
    ["2026-02-28T17:00:00Z", "month", "2026-03-01", "2026-03-01"],
    ["2026-02-28T17:00:00Z", "week", "2026-02-23", "2026-03-01"],
    ["2027-01-02T03:00:00Z", "week", "2026-12-27", "2027-01-02"],
  ])("at %s, %s runs from %s to %s", (iso, range, from, to) => {
    pinClock(iso);
    expect(dateRangeFor(range)).toEqual({ from, to });
  });
});

describe("calendar arithmetic", () => {
  it.each([
    ["2026-12-31", 1, "2027-01-01"],
    ["2027-01-01", -1, "2026-12-31"],
    ["2026-03-05", -6, "2026-02-27"],
    ["2028-02-28", 1, "2028-02-29"],
    ["2026-02-28", 1, "2026-03-01"],
    ["2026-03-29", 0, "2026-03-29"],
    // Days on which Los Angeles changes its clocks.
    ["2026-03-08", 1, "2026-03-09"],
    ["2026-11-01", 1, "2026-11-02"],
    ["2026-01-01", 365, "2027-01-01"],
    ["not a date", 1, ""],
  ])("%s plus %i days is %s", (date, n, expected) => {
    expect(addDays(date, n)).toBe(expected);
  });

  it.each([
    ["2026-03-02", 0],
    ["2026-03-05", 3],
    ["2026-03-08", 6],
    ["2027-01-01", 4],
    ["2028-02-29", 1],
    ["2026/03/05", -1],
  ])("%s is weekday %i", (date, index) => {
    expect(weekdayIndex(date)).toBe(index);
  });
});
