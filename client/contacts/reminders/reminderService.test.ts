import { setClockForTests } from "../../core/clock";
import { fakeNotifications, memoryStore, shanghai } from "../testing/fakePlatform";
import { LONGEST_TIMER_WAIT_MS, createReminderService } from "./reminderService";
import { REMINDER_STORE_KEY, readReminders, type Reminder } from "./reminderStore";

function setUp(stored?: Reminder[] | string, allowed = true) {
  const initial: Record<string, string> = {};
  if (stored !== undefined) {
    initial[REMINDER_STORE_KEY] = typeof stored === "string" ? stored : JSON.stringify(stored);
  }
  const store = memoryStore(initial);
  const notifications = fakeNotifications(allowed);
  const service = createReminderService({ store, notifications });
  return { store, notifications, service, stored: () => readReminders(store) };
}

function reminder(key: string, fireAt: number): Reminder {
  return { key, title: `标题 ${key}`, body: "正文", at: "2024-05-01 10:00", fireAt };
}

beforeEach(() => {
  vi.useFakeTimers();
  setClockForTests(() => Date.now());
});

afterEach(() => {
  setClockForTests(null);
  vi.useRealTimers();
});

describe("scheduling a reminder 30 minutes ahead", () => {
  it.each([
    ["well ahead: fires 30 minutes before", "2024-05-01 09:00:00", "2024-05-01 09:30:00"],
    ["fire time 30 s past: fires in a second", "2024-05-01 09:30:30", "2024-05-01 09:30:31"],
    ["fire time just under a minute past", "2024-05-01 09:30:59", "2024-05-01 09:31:00"],
    ["fire time 10 minutes past: no reminder", "2024-05-01 09:40:00", null],
    ["agreed time already past: no reminder", "2024-05-01 10:01:00", null],
  ])("%s", async (_case, nowText, fireText) => {
    vi.setSystemTime(shanghai(nowText));
    const { service, stored } = setUp();
    await service.bookLeadReminder(7, "王", "2024-05-01 10:00", "");
    expect(stored().map((r) => r.fireAt)).toEqual(fireText === null ? [] : [shanghai(fireText)]);
  });

  it("stores nothing for an agreed time it cannot read", async () => {
    vi.setSystemTime(shanghai("2024-05-01 09:00:00"));
    const { service, stored } = setUp();
    await service.bookContactReminder(3, "李", "预约沟通", "明天上午");
    expect(stored()).toEqual([]);
  });

  it("ignores the computer's zone: the agreed time is Shanghai time", async () => {
    vi.setSystemTime(Date.UTC(2024, 4, 1, 0, 0));
    const { service, stored } = setUp();
    await service.bookLeadReminder(7, "", "2024-05-01 09:30", "");
    expect(stored()[0].fireAt).toBe(Date.UTC(2024, 4, 1, 1, 0));
  });
});

describe("booking", () => {
  it("writes the lead and contact keys, titles and bodies", async () => {
    vi.setSystemTime(shanghai("2024-05-01 08:00:00"));
    const { service, stored } = setUp();
    await service.bookLeadReminder(42, "  张三 ", "2024-05-01 10:00", " 带上回单 ");
    await service.bookContactReminder(9, "", "预约出车", "2024-05-01 11:00");
    expect(stored()).toEqual([
      {
        key: "lead:42:2024-05-01 10:00",
        title: "约定发货 · 张三",
        body: "2024-05-01 10:00 · 带上回单",
        at: "2024-05-01 10:00",
        fireAt: shanghai("2024-05-01 09:30:00"),
      },
      {
        key: "contact:9:2024-05-01 11:00",
        title: "预约出车 · 联系人",
        body: "2024-05-01 11:00",
        at: "2024-05-01 11:00",
        fireAt: shanghai("2024-05-01 10:30:00"),
      },
    ]);
  });

  it("keeps one reminder per lead and time, and adds one for a new time", async () => {
    vi.setSystemTime(shanghai("2024-05-01 08:00:00"));
    const { service, stored } = setUp();
    await service.bookLeadReminder(5, "甲", "2024-05-01 10:00", "第一次");
    await service.bookLeadReminder(5, "甲", "2024-05-01 10:00", "改了备注");
    await service.bookLeadReminder(5, "甲", "2024-05-02 10:00", "");
    expect(stored().map((r) => [r.key, r.body])).toEqual([
      ["lead:5:2024-05-01 10:00", "2024-05-01 10:00 · 改了备注"],
      ["lead:5:2024-05-02 10:00", "2024-05-02 10:00"],
    ]);
  });

  it.each([true, false])("reports whether notifications are allowed (%s)", async (allowed) => {
    vi.setSystemTime(shanghai("2024-05-01 08:00:00"));
    const { service, stored } = setUp(undefined, allowed);
    expect(await service.bookLeadReminder(1, "甲", "2024-05-01 10:00", "")).toBe(allowed);
    expect(stored()).toHaveLength(1);
  });

  it("cancels every reminder of one appointment and nothing of another", async () => {
    vi.setSystemTime(shanghai("2024-05-01 08:00:00"));
    const { service, stored, notifications } = setUp();
    await service.bookContactReminder(12, "甲", "预约沟通", "2024-05-01 10:00");
    await service.bookContactReminder(12, "甲", "预约沟通", "2024-05-01 11:00");
    await service.bookContactReminder(123, "乙", "预约沟通", "2024-05-01 10:00");
    await service.bookLeadReminder(12, "丙", "2024-05-01 10:00", "");
    service.cancelContactReminders(12);
    expect(stored().map((r) => r.key)).toEqual([
      "contact:123:2024-05-01 10:00",
      "lead:12:2024-05-01 10:00",
    ]);
    vi.advanceTimersByTime(4 * 60 * 60_000);
    expect(notifications.shown.map((n) => n.tag)).toEqual([
      "contact:123:2024-05-01 10:00",
      "lead:12:2024-05-01 10:00",
    ]);
  });
});

describe("firing", () => {
  it("shows the notification at the fire time, tagged with its key, then forgets it", async () => {
    vi.setSystemTime(shanghai("2024-05-01 09:00:00"));
    const { service, stored, notifications } = setUp();
    await service.bookLeadReminder(7, "王", "2024-05-01 10:00", "");
    vi.advanceTimersByTime(30 * 60_000 - 1);
    expect(notifications.shown).toEqual([]);
    vi.advanceTimersByTime(1);
    expect(notifications.shown).toEqual([
      {
        title: "约定发货 · 王",
        body: "2024-05-01 10:00",
        tag: "lead:7:2024-05-01 10:00",
        at: shanghai("2024-05-01 09:30:00"),
      },
    ]);
    expect(stored()).toEqual([]);
  });

  it("waits out a reminder 40 days ahead in capped steps and fires it 30 minutes early", async () => {
    vi.setSystemTime(shanghai("2024-05-01 09:00:00"));
    const { service, notifications } = setUp();
    const timerStarts = vi.spyOn(globalThis, "setTimeout");
    await service.bookLeadReminder(8, "远", "2024-06-10 09:00", "");
    const fireAt = shanghai("2024-06-10 08:30:00");
    // A longer wait overflows to an immediate timer in browsers.
    expect(timerStarts.mock.calls.map(([, wait]) => wait)).toEqual([LONGEST_TIMER_WAIT_MS]);
    vi.advanceTimersByTime(LONGEST_TIMER_WAIT_MS);
    expect(notifications.shown).toEqual([]);
    vi.advanceTimersByTime(fireAt - Date.now() - 1);
    expect(notifications.shown).toEqual([]);
    vi.advanceTimersByTime(1);
    expect(notifications.shown.map((n) => n.at)).toEqual([fireAt]);
    vi.advanceTimersByTime(LONGEST_TIMER_WAIT_MS);
    expect(notifications.shown).toHaveLength(1);
  });
});

describe("restoring at start-up", () => {
  it("shows a reminder due under a minute ago, drops older ones silently, re-arms the rest", () => {
    const start = shanghai("2024-05-01 09:00:00");
    vi.setSystemTime(start);
    const { service, stored, notifications } = setUp([
      reminder("lead:1:a", start - 30_000),
      reminder("lead:2:b", start - 90_000),
      reminder("contact:3:c", start + 5 * 60_000),
    ]);
    service.restore();
    expect(notifications.permissionRequests).toBe(1);
    expect(notifications.shown.map((n) => n.tag)).toEqual(["lead:1:a"]);
    expect(stored().map((r) => r.key)).toEqual(["contact:3:c"]);
    vi.advanceTimersByTime(5 * 60_000);
    expect(notifications.shown.map((n) => n.tag)).toEqual(["lead:1:a", "contact:3:c"]);
    expect(stored()).toEqual([]);
  });

  it("re-arms a 40-day reminder after a restart", () => {
    const start = shanghai("2024-05-01 09:00:00");
    vi.setSystemTime(start);
    const fireAt = start + 40 * 24 * 60 * 60_000;
    const { service, notifications } = setUp([reminder("lead:9:x", fireAt)]);
    service.restore();
    vi.advanceTimersByTime(fireAt - start - 1);
    expect(notifications.shown).toEqual([]);
    vi.advanceTimersByTime(1);
    expect(notifications.shown.map((n) => n.tag)).toEqual(["lead:9:x"]);
  });

  it.each([
    ["text that is not JSON", "{oops"],
    ["an object instead of a list", JSON.stringify({ key: "lead:1:a", fireAt: 1 })],
  ])("reads %s as an empty store and overwrites it on the next booking", async (_case, text) => {
    vi.setSystemTime(shanghai("2024-05-01 08:00:00"));
    const { service, stored } = setUp(text);
    service.restore();
    expect(stored()).toEqual([]);
    await service.bookLeadReminder(1, "甲", "2024-05-01 10:00", "");
    expect(stored().map((r) => r.key)).toEqual(["lead:1:2024-05-01 10:00"]);
  });

  it("skips entries without a text key or a numeric fireAt", () => {
    const start = shanghai("2024-05-01 09:00:00");
    vi.setSystemTime(start);
    const later = start + 60 * 60_000;
    const { stored } = setUp(
      JSON.stringify([
        { key: 5, fireAt: later },
        { key: "lead:1:a", fireAt: String(later) },
        "lead:2:b",
        { key: "lead:3:c", fireAt: later },
      ]),
    );
    expect(stored()).toEqual([{ key: "lead:3:c", title: "", body: "", at: "", fireAt: later }]);
  });
});
