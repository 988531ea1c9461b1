import { contactDisplayName, readContacts } from "./contact";
import { copiedNotice, contactUpdateBody, dialDigits, readContactSave } from "./contactCard";
import {
  phoneChangeBanner,
  readContactDetail,
  readFollowUpAnswer,
  readPhoneChange,
} from "./contactDetail";
import {
  readRelatedOrders,
  relatedOrderRoute,
  relatedOrderTitle,
  relatedOrdersDialogTitle,
} from "./relatedOrders";

describe("contact record", () => {
  it("reads tolerantly and drops rows without a positive id", () => {
    const contacts = readContacts([
      {
        id: 3,
        kind: "driver",
        name: "老李",
        plate: "鲁Q12345",
        ownerEmployeeId: "8",
        followStale: 1,
        phonePending: "yes",
      },
      { id: "0", name: "无效" },
      { name: "没有id" },
      7,
    ]);
    expect(contacts).toEqual([
      {
        id: 3,
        kind: "driver",
        name: "老李",
        phone: "",
        phoneMasked: "",
        plate: "鲁Q12345",
        note: "",
        ownerEmployeeId: 8,
        ownerName: "",
        intakeLabel: "自己录入",
        lastFollowAt: "",
        followStale: true,
        phonePending: false,
      },
    ]);
    expect(contactDisplayName(contacts[0])).toBe("老李");
    expect(contactDisplayName({ name: "" })).toBe("未命名");
  });
});

describe("contact detail", () => {
  it("reads the contact, its follow-ups and appointments", () => {
    const detail = readContactDetail({
      item: { id: 5, name: "王" },
      phoneChange: { status: "pending", oldPhone: "138", newPhone: "139" },
      followUps: [{ id: "x", content: "电话没人接", createdAt: "2024-05-01T10:00:00" }],
      appointments: [{ id: 2, purpose: "talk" }],
    });
    expect(detail.item?.name).toBe("王");
    expect(detail.phoneChange?.status).toBe("pending");
    expect(detail.followUps).toEqual([
      { id: 0, content: "电话没人接", createdAt: "2024-05-01T10:00:00" },
    ]);
    expect(detail.appointments[0].purposeLabel).toBe("预约沟通");
    expect(readContactDetail(null)).toEqual({
      item: undefined,
      phoneChange: undefined,
      followUps: [],
      appointments: [],
    });
  });

  it.each([
    [{ status: "approved", oldPhone: "1", newPhone: "2" }, undefined],
    [{ status: "" }, undefined],
    [null, undefined],
    [
      { status: "rejected", oldPhone: "138", newPhone: "139", reviewNote: "号码不对" },
      { text: "电话修改被驳回：138 → 139 · 号码不对", tone: "bad" },
    ],
    [
      { status: "pending", oldPhone: "138", newPhone: "139" },
      { text: "新号码待审核：138 → 139", tone: "warn" },
    ],
  ])("phone change %j shows %j", (value, banner) => {
    const change = readPhoneChange(value);
    expect(change && phoneChangeBanner(change)).toEqual(banner);
  });

  it.each([
    [{ followUps: [{ id: 1, content: "a" }], items: [{ id: 2, content: "b" }] }, ["a"]],
    [{ items: [{ id: 2, content: "b" }] }, ["b"]],
    [{ followUps: null, items: [{ id: 2, content: "b" }] }, ["b"]],
    [{ followUps: [], items: [{ id: 2, content: "b" }] }, []],
    [{}, []],
  ])("reads the follow-up answer %j", (answer, contents) => {
    expect(readFollowUpAnswer(answer).map((f) => f.content)).toEqual(contents);
  });
});

describe("contact card actions", () => {
  it("sends the four fields trimmed", () => {
    expect(
      contactUpdateBody(
        5,
        { name: " 王 ", phone: " 138 ", plate: " 鲁A1 ", note: " 好 " },
        "dev-1",
      ),
    ).toEqual({
      id: 5,
      name: "王",
      phone: "138",
      plate: "鲁A1",
      note: "好",
      deviceId: "dev-1",
    });
  });

  it.each([
    [{ message: "已提交审核", phonePending: true }, "已提交审核"],
    [{ phonePending: true }, "修改电话要后台审核。通过之前，列表仍用现在的号码。"],
    [{ phonePending: 1 }, "已保存"],
    [{ message: 3 }, "已保存"],
    [null, "已保存"],
  ])("save answer %j gives the notice %j", (answer, notice) => {
    expect(readContactSave(answer).notice).toBe(notice);
  });

  it("takes the saved contact when the answer carries one", () => {
    expect(readContactSave({ item: { id: 4, name: "新名" } }).contact?.name).toBe("新名");
    expect(readContactSave({ item: { id: 0 } }).contact).toBeUndefined();
  });

  it.each([
    [{ phone: "138-0013-8000" }, { digits: "13800138000" }],
    [{ phone: "+86 10 1234567" }, { digits: "86101234567" }],
    [{ phone: "12 34-56" }, { error: "获取号码失败" }],
    [{}, { error: "获取号码失败" }],
  ])("dial answer %j gives %j", (answer, outcome) => {
    expect(dialDigits(answer)).toEqual(outcome);
  });

  it("writes the copied notice", () => {
    expect(copiedNotice("13800138000")).toBe("号码已复制：13800138000");
  });
});

describe("related orders", () => {
  it("drops orders without a positive id and writes rows", () => {
    const orders = readRelatedOrders({
      items: [{ id: 9, origin: "临沂" }, { id: 0 }, { id: 10, orderNo: "D2405" }],
    });
    expect(orders.map(relatedOrderTitle)).toEqual(["订单#9", "D2405"]);
    expect(relatedOrderRoute(orders[0])).toBe("临沂 → —");
    expect(relatedOrdersDialogTitle("")).toBe("联系人的订单");
    expect(relatedOrdersDialogTitle("王")).toBe("王的订单");
  });
});
