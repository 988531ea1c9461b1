import {
  announcementDetailLine,
  announcementRowFoot,
  noticePopupButton,
  noticePopupByline,
  noticePopupTitle,
  readAnnouncements,
  unseenAnnouncements,
} from "./announcement";
import {
  callDetailValues,
  callOrderLine,
  callPhoneLine,
  effectiveScope,
  filterByParty,
  partyLabel,
  readCallLogs,
  redialNumber,
  savedWorkPhone,
  type CallLogEntry,
} from "./callLog";
import {
  markRead,
  notificationHeading,
  notificationJumps,
  notificationKindLabel,
  notificationTag,
  readNotifications,
} from "./notification";

describe("notifications", () => {
  it("reads fields tolerantly, with defaults, and drops items without a positive id", () => {
    const list = readNotifications({
      items: [
        { id: 3, title: "新订单", isRead: 1, refId: "12", refType: "order", kind: "todo" },
        { id: 4, categoryLabel: "", kind: "" },
        { id: 0, title: "无编号" },
        { id: -1 },
        { title: "缺编号" },
        "不是对象",
      ],
    });
    expect(list).toEqual([
      {
        id: 3,
        title: "新订单",
        body: "",
        category: "",
        categoryLabel: "提醒",
        refType: "order",
        refId: 12,
        isRead: true,
        createdAt: "",
        kind: "todo",
      },
      {
        id: 4,
        title: "",
        body: "",
        category: "",
        categoryLabel: "提醒",
        refType: "",
        refId: 0,
        isRead: false,
        createdAt: "",
        kind: "system",
      },
    ]);
  });

  it.each([null, {}, { items: "x" }, []])("an answer of %j is an empty list", (answer) => {
    expect(readNotifications(answer)).toEqual([]);
  });

  it.each([
    ["todo", "待办"],
    ["alert", "提醒"],
    ["system", "通知"],
    ["order", "通知"],
    ["", "通知"],
  ])("kind %j is labelled %j", (kind, label) => {
    expect(notificationKindLabel(kind)).toBe(label);
  });

  it.each([
    [{ title: "成交被驳回", categoryLabel: "审批结果" }, "成交被驳回"],
    [{ title: "", categoryLabel: "审批结果" }, "审批结果"],
    [{ title: "", categoryLabel: "" }, "提醒"],
  ])("%j is headed %j", (fields, heading) => {
    const [n] = readNotifications({ items: [{ id: 1, ...fields }] });
    expect(notificationHeading(n)).toBe(heading);
  });

  it.each([
    [
      { isRead: false, kind: "todo" },
      { text: "未读", unread: true },
    ],
    [
      { isRead: true, kind: "todo" },
      { text: "待办", unread: false },
    ],
    [
      { isRead: true, kind: "" },
      { text: "通知", unread: false },
    ],
  ])("%j is tagged %j", (fields, tag) => {
    const [n] = readNotifications({ items: [{ id: 1, ...fields }] });
    expect(notificationTag(n)).toEqual(tag);
  });

  it.each([
    [
      { refType: "order", refId: 5 },
      { order: true, reviews: false, leads: false },
    ],
    [
      { refType: "order", refId: 0 },
      { order: false, reviews: false, leads: false },
    ],
    [
      { refType: "order_deal", refId: 5 },
      { order: true, reviews: false, leads: false },
    ],
    [
      { refType: "review", refId: 0 },
      { order: false, reviews: true, leads: false },
    ],
    [
      { refType: "order_review", refId: 9 },
      { order: true, reviews: true, leads: false },
    ],
    [{ category: "shipper_reclaim" }, { order: false, reviews: false, leads: true }],
    [{ category: "shipper_reclaim_soon" }, { order: false, reviews: false, leads: false }],
  ])("%j offers %j", (fields, jumps) => {
    const [n] = readNotifications({ items: [{ id: 1, ...fields }] });
    expect(notificationJumps(n)).toEqual(jumps);
  });

  it("marks one or every notification read", () => {
    const list = readNotifications({ items: [{ id: 1 }, { id: 2 }] });
    expect(markRead(list, 2).map((n) => n.isRead)).toEqual([false, true]);
    expect(markRead(list, null).map((n) => n.isRead)).toEqual([true, true]);
  });
});

describe("announcements", () => {
  const answer = {
    items: [
      { id: 1, kind: "announce", title: "值班", seen: false },
      { id: 2, kind: "announce", title: "已看", seen: true },
      { id: 3, kind: "announce", title: "数字已看", seen: 1 },
      { id: 4, kind: "system", title: "系统" },
      { id: 0, kind: "announce", title: "无编号" },
      { id: 5, kind: "announce", title: "文字", seen: "true" },
    ],
  };

  it("the popup queues unseen announcements in the backend's order; 1 counts as seen", () => {
    expect(unseenAnnouncements(answer).map((a) => a.id)).toEqual([1, 5]);
  });

  it("the tab keeps every kind and counts only the boolean true as seen", () => {
    expect(readAnnouncements(answer).map((a) => [a.id, a.seen])).toEqual([
      [1, false],
      [2, true],
      [3, false],
      [4, false],
      [5, false],
    ]);
  });

  it.each([
    [3, false, "公告 1/3", "下一条"],
    [2, false, "公告 1/2", "下一条"],
    [1, false, "公告", "知道了"],
    [2, true, "公告 1/2", "提交中"],
  ])("with %i queued (busy %j) the popup reads %j and %j", (queued, busy, title, button) => {
    expect(noticePopupTitle(queued)).toBe(title);
    expect(noticePopupButton(queued, busy)).toBe(button);
  });

  it.each([
    [
      { authorName: "运营部", seen: true, kind: "announce" },
      "2026-12-15 09:30 · 运营部",
      "运营部 2026-12-15 09:30",
      "公告 · 运营部 · 2026-12-15 09:30",
    ],
    [
      { authorName: "", seen: false, kind: "notice" },
      "2026-12-15 09:30",
      " 2026-12-15 09:30 · 未读",
      "系统消息 ·  · 2026-12-15 09:30",
    ],
  ])("%j has its lines", (fields, byline, foot, detail) => {
    const [a] = readAnnouncements({
      items: [{ id: 1, publishedAt: "2026-12-15T09:30:00.000Z", ...fields }],
    });
    expect(noticePopupByline(a)).toBe(byline);
    expect(announcementRowFoot(a)).toBe(foot);
    expect(announcementDetailLine(a)).toBe(detail);
  });
});

describe("call log", () => {
  function entry(fields: Record<string, unknown>): CallLogEntry {
    return readCallLogs({ items: [{ id: 1, createdAt: "2026-12-15 10:05:00", ...fields }] })[0];
  }

  it("reads entries; only the boolean true allows redial and opening", () => {
    const list = readCallLogs({
      items: [
        { id: 1, canRedial: true, canOpen: 1, orderId: "8" },
        { id: 2, canRedial: "true", canOpen: true },
        { id: 0 },
      ],
    });
    expect(list.map((c) => [c.id, c.canRedial, c.canOpen, c.orderId])).toEqual([
      [1, true, false, 8],
      [2, false, true, 0],
    ]);
  });

  it.each([
    ["driver", "司机"],
    ["shipper", "货主"],
    ["", "货主"],
  ])("party %j is labelled %j", (party, label) => {
    expect(partyLabel(party)).toBe(label);
  });

  it.each([
    [
      {
        phoneMasked: "138****0001",
        employeeName: "李晓梅",
        orderNo: "D1",
        origin: "临沂",
        dest: "石家庄",
      },
      "138****0001 · 李晓梅",
      "D1 · 临沂 → 石家庄 2026-12-15 10:05",
      [
        ["号码", "138****0001"],
        ["员工", "李晓梅"],
        ["订单", "D1"],
        ["线路", "临沂 → 石家庄"],
      ],
    ],
    [
      { phoneMasked: "138****0001", orderNo: "D1", origin: "临沂" },
      "138****0001",
      "D1 2026-12-15 10:05",
      [
        ["号码", "138****0001"],
        ["员工", "—"],
        ["订单", "D1"],
        ["线路", "临沂 → —"],
      ],
    ],
    [
      {},
      "",
      "2026-12-15 10:05",
      [
        ["号码", "—"],
        ["员工", "—"],
        ["订单", "—"],
        ["线路", "—"],
      ],
    ],
  ])("%j shows its lines and values", (fields, phoneLine, orderLine, values) => {
    const c = entry(fields);
    expect(callPhoneLine(c)).toBe(phoneLine);
    expect(callOrderLine(c)).toBe(orderLine);
    expect(callDetailValues(c)).toEqual(values);
  });

  it("filters by party and keeps non-managers on their own calls", () => {
    const list = [entry({ id: 1, party: "driver" }), entry({ id: 2, party: "shipper" })];
    expect(filterByParty(list, "").map((c) => c.party)).toEqual(["driver", "shipper"]);
    expect(filterByParty(list, "driver").map((c) => c.party)).toEqual(["driver"]);
    expect(effectiveScope("team", false)).toBe("mine");
    expect(effectiveScope("team", true)).toBe("team");
  });

  it.each([
    [{ phone: "138-0000-0001" }, "13800000001"],
    [{ phone: "1234567" }, "1234567"],
  ])("redial answer %j dials %j", (answer, digits) => {
    expect(redialNumber(answer)).toBe(digits);
  });

  it.each([{ phone: "123456" }, { phone: "" }, {}, null])(
    "redial answer %j has no number to call",
    (answer) => {
      expect(() => redialNumber(answer)).toThrow("没有可回拨的号码");
    },
  );

  it.each([
    [{ phone: "139 0000 0002" }, "13800000001", "13900000002"],
    [{}, "13800000001", "13800000001"],
    [{ phone: "" }, "", ""],
  ])("a saved work phone %j after sending %j is %j", (answer, sent, shown) => {
    expect(savedWorkPhone(answer, sent)).toBe(shown);
  });
});
