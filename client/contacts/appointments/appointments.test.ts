import { setClockForTests } from "../../core/clock";
import { memoryStore, shanghai } from "../testing/fakePlatform";
import {
  agreedTimeFromInput,
  appointmentEventTitle,
  bookedAppointmentId,
  bookingHint,
  bookingNotice,
  bookingPurposes,
  purposeLabel,
  readAppointments,
} from "./appointment";
import { daySeenKey, markDaySeen, readDaySeen } from "./daySeen";
import { dueLeadMainButton, dueLeadTitle, readDueLeads } from "./dueLeads";

afterEach(() => setClockForTests(null));

describe("appointments", () => {
  it.each([
    ["ship", "预约发货"],
    ["depart", "预约出车"],
    ["talk", "预约沟通"],
    ["visit", "visit"],
    ["constructor", "constructor"],
    ["toString", "toString"],
    ["", "预约"],
  ])("labels purpose %j as %j", (purpose, label) => {
    expect(purposeLabel(purpose)).toBe(label);
  });

  it("reads the backend label first and the purpose label when it is empty", () => {
    expect(
      readAppointments([
        { id: 4, purpose: "ship", purposeLabel: "约好装车", scheduledAt: "2024-05-01T10:00:00" },
        { id: "x", purpose: "depart", note: "早点" },
        "junk",
      ]),
    ).toEqual([
      {
        id: 4,
        purpose: "ship",
        purposeLabel: "约好装车",
        scheduledAt: "2024-05-01T10:00:00",
        note: "",
      },
      { id: 0, purpose: "depart", purposeLabel: "预约出车", scheduledAt: "", note: "早点" },
    ]);
  });

  it.each([
    [{ appointment: { id: 31 } }, 31],
    [{ appointment: { id: "31" } }, 31],
    [{ appointment: {} }, 1_700_000_000_000],
    [{}, 1_700_000_000_000],
    [null, 1_700_000_000_000],
  ])("takes the booked id from %j", (answer, id) => {
    expect(bookedAppointmentId(answer, 1_700_000_000_000)).toBe(id);
  });
});

describe("booking an appointment", () => {
  it.each([
    ["driver", ["talk", "depart"], "约沟通，或约他什么时候能出车。到点前本机提醒。"],
    ["owner", ["talk", "ship"], "约沟通，或约下次发货。到点前本机提醒。"],
  ] as const)("offers the %s tab its purposes and hint", (tab, purposes, hint) => {
    expect(bookingPurposes(tab)).toEqual(purposes);
    expect(bookingHint(tab)).toBe(hint);
  });

  it("turns the picked time into the agreed time and titles the calendar file", () => {
    expect(agreedTimeFromInput("2024-05-01T10:00")).toBe("2024-05-01 10:00");
    expect(appointmentEventTitle("预约发货", "")).toBe("预约发货 · 联系人");
    expect(appointmentEventTitle("预约发货", "王")).toBe("预约发货 · 王");
  });

  it.each([
    [true, "已记下预约，到点前 30 分钟本机提醒；日历文件已下载"],
    [false, "已记下预约。请允许通知后，到点前才会本机提醒"],
  ])("tells the user (notifications allowed: %s)", (allowed, notice) => {
    expect(bookingNotice(allowed)).toBe(notice);
  });
});

describe("day-seen list", () => {
  it("remembers lead ids per Shanghai day, so yesterday's list hides nothing today", () => {
    const store = memoryStore();
    setClockForTests(() => shanghai("2024-05-01 23:50:00"));
    expect(daySeenKey()).toBe("qx.desktop.due.2024-05-01");
    markDaySeen(7, store);
    markDaySeen(7, store);
    markDaySeen(8, store);
    expect(readDaySeen(store)).toEqual([7, 8]);
    setClockForTests(() => shanghai("2024-05-02 00:10:00"));
    expect(readDaySeen(store)).toEqual([]);
    expect(store.entries.get("qx.desktop.due.2024-05-01")).toBe("[7,8]");
  });

  it.each([
    ["not JSON", "[1,", []],
    ["not a list", '{"1":true}', []],
    ["mixed values", '[3, "4", -1, 0, "x", null]', [3, 4]],
  ])("reads %s", (_case, text, ids) => {
    setClockForTests(() => shanghai("2024-05-01 12:00:00"));
    expect(readDaySeen(memoryStore({ "qx.desktop.due.2024-05-01": text }))).toEqual(ids);
  });
});

describe("appointment-due popup", () => {
  it("skips items without a positive id and those seen today", () => {
    const answer = {
      items: [
        { id: 1, contactName: "王老板", whenText: "10:00", route: "临沂 → 石家庄" },
        { id: 2, contactName: "李" },
        { id: 0, contactName: "无效" },
        { id: "3" },
      ],
    };
    expect(readDueLeads(answer, [2])).toEqual([
      {
        id: 1,
        contactName: "王老板",
        contactPhone: "",
        route: "临沂 → 石家庄",
        whenText: "10:00",
        note: "",
      },
      { id: 3, contactName: "货主", contactPhone: "", route: "", whenText: "", note: "" },
    ]);
    expect(readDueLeads("oops", [])).toEqual([]);
  });

  it.each([
    [0, 1, "约定要到了", "知道了"],
    [0, 3, "约定要到了 1/3", "下一条"],
    [2, 3, "约定要到了 3/3", "知道了"],
  ])("item %i of %i is titled %j with the button %j", (position, count, title, button) => {
    expect(dueLeadTitle(position, count)).toBe(title);
    expect(dueLeadMainButton(position, count)).toBe(button);
  });
});
