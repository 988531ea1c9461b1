import { shanghai } from "../testing/fakePlatform";
import { calendarFileName, calendarText, escapeCalendarText } from "./calendarFile";
import { downloadCalendarFile } from "./downloadCalendarFile";
import { setClockForTests } from "../../core/clock";

const NOW = shanghai("2024-04-30 18:05:07");

describe("calendar file", () => {
  it("writes the event in UTC, whatever the computer's zone, with CR LF between lines", () => {
    const text = calendarText(
      { title: "约定发货 · 王, 老板", at: "2024-05-01 09:30", description: "x, y; z" },
      NOW,
      () => "k3x9",
    );
    expect(text).toBe(
      [
        "BEGIN:VCALENDAR",
        "VERSION:2.0",
        "PRODID:-//VarnikCRM//Desktop//CN",
        "BEGIN:VEVENT",
        "UID:20240501T013000Z-k3x9@zovad",
        "DTSTAMP:20240430T100507Z",
        "DTSTART:20240501T013000Z",
        "DTEND:20240501T020000Z",
        "SUMMARY:约定发货 · 王\\, 老板",
        "DESCRIPTION:x\\, y\\; z",
        "BEGIN:VALARM",
        "TRIGGER:-PT30M",
        "ACTION:DISPLAY",
        "DESCRIPTION:约定发货 · 王\\, 老板",
        "END:VALARM",
        "END:VEVENT",
        "END:VCALENDAR",
      ].join("\r\n"),
    );
  });

  it.each([
    ["no description", undefined],
    ["an empty description", ""],
  ])("leaves the event's description line out for %s", (_case, description) => {
    const lines = calendarText(
      { title: "预约沟通 · 李", at: "2024-05-01 09:30", description },
      NOW,
    )!
      .split("\r\n")
      .filter((line) => line.startsWith("DESCRIPTION:"));
    expect(lines).toEqual(["DESCRIPTION:预约沟通 · 李"]);
  });

  it("gives a base-36 UID by default", () => {
    const text = calendarText({ title: "t", at: "2024-05-01 09:30" }, NOW)!;
    expect(text).toMatch(/\r\nUID:20240501T013000Z-[0-9a-z]+@zovad\r\n/);
  });

  it("gives no file for a time it cannot read", () => {
    expect(calendarText({ title: "t", at: "下周一" }, NOW)).toBeNull();
  });

  it.each([
    ["x, y; z", "x\\, y\\; z"],
    ["C:\\path", "C:\\\\path"],
    ["两行\n说明", "两行\\n说明"],
    ["Windows 换行\r\n第二行", "Windows 换行\\n第二行"],
    ["单独回车\r第二行", "单独回车\\n第二行"],
    ["\\n 不是换行", "\\\\n 不是换行"],
  ])("escapes %j", (raw, escaped) => {
    expect(escapeCalendarText(raw)).toBe(escaped);
  });

  it("keeps a CR LF inside a description from breaking the file's lines", () => {
    const text = calendarText(
      { title: "约定发货", at: "2024-05-01 09:30", description: "第一行\r\n第二行" },
      NOW,
    )!;
    expect(text.split("\r\n")).toHaveLength(17);
    expect(text.replace(/\r\n/g, "")).not.toMatch(/[\r\n]/);
    expect(text).toContain("\r\nDESCRIPTION:第一行\\n第二行\r\n");
  });

  it.each([
    ["A/B:C", "A_B_C.ics"],
    ['预约 · 李*?"<>|\\', "预约 · 李_______.ics"],
    ["约定发货 · 王", "约定发货 · 王.ics"],
  ])("names the file for the title %j", (title, fileName) => {
    expect(calendarFileName(title)).toBe(fileName);
  });

  it("offers the download as text/calendar under the title's name", () => {
    setClockForTests(() => NOW);
    const download = vi.fn();
    expect(downloadCalendarFile({ title: "A/B", at: "2024-05-01 09:30" }, download)).toBe(true);
    expect(downloadCalendarFile({ title: "A/B", at: "" }, download)).toBe(false);
    setClockForTests(null);
    expect(download).toHaveBeenCalledTimes(1);
    expect(download.mock.calls[0][0]).toBe("A_B.ics");
    expect(download.mock.calls[0][1]).toBe("text/calendar;charset=utf-8");
    expect(download.mock.calls[0][2]).toContain("DTSTART:20240501T013000Z");
  });
});
