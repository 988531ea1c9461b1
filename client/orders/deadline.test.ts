import { setClockForTests } from "../core/clock";
import { countdownText, countdownTone, durationText, remainingMs } from "./deadline";

const DEADLINE = "2024-05-01T18:00:00";
const DEADLINE_MS = Date.parse("2024-05-01T18:00:00+08:00");
const MINUTE = 60_000;

function minutesBefore(minutes: number): void {
  setClockForTests(() => DEADLINE_MS - minutes * MINUTE);
}

afterEach(() => setClockForTests(null));

describe("remaining time", () => {
  it.each([
    "2024-05-01T18:00:00",
    "2024-05-01 18:00:00",
    " 2024-05-01 18:00 ",
    "2024-05-01T18:00:00.250Z",
    "2024-05-01T18:00:00Z",
  ])("reads %s as Shanghai wall time", (text) => {
    setClockForTests(() => DEADLINE_MS);
    expect(remainingMs(text)).toBe(0);
  });

  it.each(["", "2024-05-01", "2024-05-01 18", "明天 18:00:00 前", "2024-xx-01 18:00"])(
    "%s has no remaining time",
    (text) => {
      expect(remainingMs(text)).toBeUndefined();
    },
  );
});

describe("countdown", () => {
  it.each([
    [90, "截止 01:30:00", "plain"],
    [60, "截止 01:00:00", "plain"],
    [59, "截止 00:59:00", "warn"],
    [0.5, "截止 00:00:30", "warn"],
    [0, "截止 已到期", "bad"],
    [-5, "截止 已到期", "bad"],
    [50 * 60, "截止 2天 02:00:00", "plain"],
    [24 * 60, "截止 1天 00:00:00", "plain"],
  ])("%s minutes left reads %s in the %s tone", (minutes, text, tone) => {
    minutesBefore(minutes);
    expect(countdownText(DEADLINE, "截止")).toBe(text);
    expect(countdownTone(DEADLINE)).toBe(tone);
  });

  it("leaves the label out when there is none", () => {
    minutesBefore(90);
    expect(countdownText(DEADLINE, "")).toBe("01:30:00");
    minutesBefore(-1);
    expect(countdownText(DEADLINE, "")).toBe("已到期");
  });

  it("shows the label alone for a text without a date-time", () => {
    expect(countdownText("尽快", "接单时限")).toBe("接单时限");
    expect(countdownText("", "")).toBe("");
    expect(countdownTone("")).toBe("plain");
  });

  it("rounds the duration down to whole seconds", () => {
    expect(durationText(1999)).toBe("00:00:01");
    expect(durationText(86_399_999)).toBe("23:59:59");
  });
});
