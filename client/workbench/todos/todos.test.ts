import { readReviews } from "../../orders/review";
import { readTodoItems, todoLane, todoReference, type TodoItem } from "./todoItem";
import {
  boardLane,
  boardLanes,
  hiddenCount,
  laneCount,
  laneHeading,
  laneModule,
  laneMoreText,
  laneTabLabel,
  todoDetailLine,
  todoTag,
} from "./todoBoard";
import { readTodoList } from "./todoList";
import { reviewAsTodo } from "./reviewTodos";
import { todoTarget } from "./todoRoute";

function todo(fields: Partial<TodoItem> & { id: string }): TodoItem {
  return {
    lane: "",
    channel: "",
    refId: 0,
    tag: "",
    title: "",
    detail: "",
    whenText: "",
    ...fields,
  };
}

describe("to-do lane and reference", () => {
  it.each([
    [todo({ id: "booked-17" }), "lead", 17],
    [todo({ id: "lead-3" }), "lead", 3],
    [todo({ id: "return-4", refId: 40 }), "lead", 40],
    [todo({ id: "hold-5" }), "lead", 5],
    [todo({ id: "claim-5" }), "lead", 0],
    [todo({ id: "appt-9" }), "contact", 0],
    [todo({ id: "appt-9", refId: 12 }), "contact", 12],
    [todo({ id: "contact-8" }), "contact", 8],
    [todo({ id: "x-12" }), "other", 12],
    [todo({ id: "42" }), "other", 42],
    [todo({ id: "note" }), "other", 0],
    [todo({ id: "x-1-2" }), "other", 0],
    [todo({ id: "x--5" }), "other", 0],
    [todo({ id: "x-0x1A" }), "other", 0],
    [todo({ id: "x-1e3" }), "other", 0],
    [todo({ id: "x-0" }), "other", 0],
    [todo({ id: "lead-7", lane: "other" }), "other", 7],
    [todo({ id: "x-3", lane: "review" }), "review", 3],
    [todo({ id: "x-3", lane: "weird" }), "other", 3],
  ])("%j is in lane %s and refers to %i", (item, lane, reference) => {
    expect(todoLane(item)).toBe(lane);
    expect(todoReference(item)).toBe(reference);
  });

  it("drops to-dos without a text id", () => {
    expect(
      readTodoItems([{ id: "a-1", title: "t" }, { id: "" }, { id: 5 }, null]).map((i) => i.id),
    ).toEqual(["a-1"]);
  });
});

describe("opening a to-do", () => {
  it.each([
    [
      "booked lead without lane or refId",
      todo({ id: "booked-17" }),
      { kind: "leads", start: { channel: "a", scope: "followed", leadId: 17, focusId: null } },
    ],
    [
      "claim without refId",
      todo({ id: "claim-5" }),
      { kind: "leads", start: { channel: "a1", scope: "open", leadId: null, focusId: null } },
    ],
    [
      "claim with refId",
      todo({ id: "claim-5", refId: 5 }),
      { kind: "leads", start: { channel: "a1", scope: "open", leadId: null, focusId: 5 } },
    ],
    [
      "returning lead on channel c",
      todo({ id: "return-8", channel: "c" }),
      { kind: "leads", start: { channel: "c", scope: "returning", leadId: 8, focusId: null } },
    ],
    [
      "holding lead on channel a1",
      todo({ id: "hold-2", channel: "a1" }),
      { kind: "leads", start: { channel: "a", scope: "holding", leadId: 2, focusId: null } },
    ],
    [
      "plain lead",
      todo({ id: "lead-x", lane: "lead", channel: "e" }),
      { kind: "leads", start: { channel: "e", scope: "open", leadId: null, focusId: null } },
    ],
    [
      "appointment without refId",
      todo({ id: "appt-9" }),
      { kind: "contacts", focusContactId: null },
    ],
    ["contact", todo({ id: "contact-8" }), { kind: "contacts", focusContactId: 8 }],
    ["review", todo({ id: "review-3", lane: "review" }), { kind: "reviews" }],
    [
      "other with an order number",
      todo({ id: "x-12", lane: "other" }),
      { kind: "order", orderId: 12 },
    ],
    ["other without a number", todo({ id: "remind", lane: "other" }), { kind: "following" }],
  ])("%s", (_case, item, target) => {
    expect(todoTarget(item)).toEqual(target);
  });
});

describe("to-do list and board", () => {
  const list = readTodoList({
    items: [
      { id: "lead-1" },
      { id: "lead-2" },
      { id: "booked-3" },
      { id: "appt-4" },
      { id: "x-5", lane: "review" },
    ],
    leadCount: 10,
    contactCount: 0,
    otherCount: "2",
    leadBadge: 4,
  });

  it("raises each lane's count to the items received", () => {
    expect([list.leadCount, list.contactCount, list.otherCount]).toEqual([10, 1, 2]);
    expect([list.leadBadge, list.contactBadge]).toEqual([4, 0]);
    expect(
      readTodoList({ items: [{ id: "lead-1" }, { id: "lead-2" }, { id: "hold-3" }] }).leadCount,
    ).toBe(3);
  });

  it("shows two rows and the hidden count", () => {
    const leads = list.items.filter((item) => todoLane(item) === "lead");
    expect(laneTabLabel("lead", laneCount(list, "lead", 0))).toBe("线索 10");
    const lane = boardLane(leads, list.leadCount);
    expect(lane.rows.map((r) => r.id)).toEqual(["lead-1", "lead-2"]);
    expect(lane.viewAll).toBe("查看全部 · 还有 7 条");
  });

  it.each([
    [3, 3, "查看全部"],
    [2, 2, null],
    [1, 4, "查看全部 · 还有 3 条"],
    [0, 0, null],
  ])("%i items of %i: %j", (itemCount, count, viewAll) => {
    const items = Array.from({ length: itemCount }, (_, i) => todo({ id: `lead-${i + 1}` }));
    expect(boardLane(items, count).viewAll).toBe(viewAll);
  });

  it.each([
    ["线索", "lead", 0],
    ["待我审批 3", "review", 3],
  ] as const)("labels the tab %j", (label, lane, count) => {
    expect(laneTabLabel(lane, count)).toBe(label);
  });

  it("offers the review tab only to managers", () => {
    expect(boardLanes(false)).toEqual(["lead", "contact", "other"]);
    expect(boardLanes(true)).toEqual(["lead", "contact", "other", "review"]);
  });

  it.each([
    ["即将收回", { text: "即将收回", warn: true }],
    ["", { text: "待办", warn: false }],
    ["已约", { text: "已约", warn: false }],
  ])("tag %j", (tag, shown) => {
    expect(todoTag({ tag })).toEqual(shown);
  });

  it("adds the time wording to the detail when there is one", () => {
    expect(todoDetailLine({ detail: "王老板", whenText: "今天 15:00" })).toBe(
      "王老板 · 今天 15:00",
    );
    expect(todoDetailLine({ detail: "王老板", whenText: "" })).toBe("王老板");
  });
});

describe("lane view", () => {
  it.each([
    ["lead", "线索待办", "leads"],
    ["contact", "通讯录待办", "contacts"],
    ["review", "待我审批", "team"],
    ["other", "其他提醒", null],
  ] as const)("lane %s is headed %j and offers module %j", (lane, heading, module) => {
    expect(laneHeading(lane)).toBe(heading);
    expect(laneModule(lane)).toBe(module);
  });

  it("counts what the lane does not list, never below 0", () => {
    expect(laneMoreText(hiddenCount(10, 3))).toBe("还有 7 条，打开对应页面");
    expect(hiddenCount(1, 3)).toBe(0);
  });
});

describe("reviews as to-dos", () => {
  it("tags deals 成交 and corrections 纠错", () => {
    const reviews = readReviews({
      items: [
        { id: 3, reviewType: "deal", orderNo: "D-3", employeeName: "张三", summary: "成交 8000" },
        { id: 4, reviewType: "invalid_source", employeeName: "李四", summary: "重复单" },
      ],
    });
    expect(reviews.map(reviewAsTodo)).toEqual([
      {
        id: "review-3",
        lane: "review",
        channel: "",
        refId: 3,
        tag: "成交",
        title: "D-3",
        detail: "张三 · 成交 8000",
        whenText: "",
      },
      {
        id: "review-4",
        lane: "review",
        channel: "",
        refId: 4,
        tag: "纠错",
        title: "#4",
        detail: "李四 · 重复单",
        whenText: "",
      },
    ]);
    expect(todoTarget(reviewAsTodo(reviews[0]))).toEqual({ kind: "reviews" });
  });
});
