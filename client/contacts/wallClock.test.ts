import { timeUntilWallClock, wallClockInstant } from "./wallClock";

describe("wall-clock parser", () => {
  it.each([
    ["2024-05-01 09:30", Date.UTC(2024, 4, 1, 1, 30)],
    ["2024-05-01 09:30:15", Date.UTC(2024, 4, 1, 1, 30, 15)],
    ["  2024-05-01T09:30:15.250Z  ", Date.UTC(2024, 4, 1, 1, 30, 15)],
    ["2024-05-01T09:30:15Z", Date.UTC(2024, 4, 1, 1, 30, 15)],
    ["2024-01-01 00:10", Date.UTC(2023, 11, 31, 16, 10)],
    ["2024-5-1 09:30:00", Date.UTC(2024, 4, 1, 1, 30)],
  ])("reads %j as Shanghai time", (text, expected) => {
    expect(wallClockInstant(text)).toBe(expected);
  });

  it.each([
    [""],
    ["2024-05-01 9:30"],
    ["2024-05-01"],
    ["明天上午 十点半左右吧谢谢"],
    ["2024-05-01 09:30:xx"],
    ["2024-05-01 09-30-00"],
    ["2024-05-0a 09:30"],
  ])("finds no time in %j", (text) => {
    expect(wallClockInstant(text)).toBeNull();
  });

  it("counts the time left from the given now, negative once past", () => {
    const at = Date.UTC(2024, 4, 1, 1, 30);
    expect(timeUntilWallClock("2024-05-01 09:30", at - 5_000)).toBe(5_000);
    expect(timeUntilWallClock("2024-05-01 09:30", at + 60_000)).toBe(-60_000);
  });
});
