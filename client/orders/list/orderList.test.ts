import { setClockForTests } from "../../core/clock";
import { readOrder, type Order } from "../orderRecord";
import { EMPTY_FILTERS, customRange, listQuery, type ListFilters } from "./listQuery";
import { visibleTabs } from "./orderTabs";
import { isCallbackDue, visibleOrders, type FollowingFilter } from "./visibleOrders";

// 2024-05-10 02:30 UTC is 10:30 in Shanghai, still the 9th on the computer's own clock.
const NOW = Date.UTC(2024, 4, 10, 2, 30, 0);

beforeEach(() => setClockForTests(() => NOW));
afterEach(() => setClockForTests(null));

function order(json: object): Order {
  const read = readOrder({ id: 1, status: "order_following", ...json });
  if (!read) throw new Error("not an order");
  return read;
}

describe("list query", () => {
  const filters = (patch: Partial<ListFilters>): ListFilters => ({ ...EMPTY_FILTERS, ...patch });

  it.each([
    ["138", { phone: "138", q: "138" }],
    ["13", { q: "13" }],
    ["  张三 13800138000 ", { phone: "13800138000", q: "张三 13800138000" }],
    ["一".repeat(40), { q: "一".repeat(32) }],
    ["", {}],
  ])("search %j sends %o", (search, sent) => {
    expect(listQuery("following", filters({ search }))).toEqual({ tab: "following", ...sent });
  });

  it.each([
    ["all", {}],
    ["today", { from: "2024-05-10", to: "2024-05-10" }],
    ["week", { from: "2024-05-04", to: "2024-05-10" }],
    ["month", { from: "2024-05-01", to: "2024-05-10" }],
  ] as const)("preset %s is read on the Shanghai calendar", (preset, range) => {
    expect(listQuery("done", filters({ preset }))).toEqual({ tab: "done", ...range });
  });

  it("sends the destination cut to 32 characters and the only-mine flag", () => {
    const query = listQuery("locked", filters({ dest: ` ${"杭".repeat(33)} `, onlyMine: true }));
    expect(query).toEqual({ tab: "locked", dest: "杭".repeat(32), entry: "self" });
  });

  it.each([
    ["2024-05-09", "2024-05-01", { from: "2024-05-01", to: "2024-05-09" }],
    ["", "2024-05-03", { from: "2024-05-03", to: "2024-05-03" }],
    ["2024-05-03", "", { from: "2024-05-03", to: "2024-05-03" }],
    ["", "", { from: "", to: "" }],
  ])("custom %j to %j", (from, to, range) => {
    expect(customRange(from, to)).toEqual(range);
    const sent = listQuery(
      "following",
      filters({ preset: "custom", customFrom: from, customTo: to }),
    );
    expect(sent.from ?? "").toBe(range.from);
    expect(sent.to ?? "").toBe(range.to);
  });
});

describe("tabs", () => {
  it("gives managers the review tab", () => {
    expect(visibleTabs(false).map((t) => t.label)).toEqual([
      "待接单",
      "跟单中",
      "锁单中",
      "我发起的",
      "已完结",
    ]);
    expect(visibleTabs(true).at(-1)).toEqual({ key: "reviews", label: "待我审批" });
  });
});

describe("visible orders", () => {
  const orders = [
    order({ id: 1, logisticsProgress: "" }),
    order({ id: 2, logisticsProgress: "lp_driver_matching", pinned: true }),
    order({ id: 3, logisticsProgress: "lp_loading", canSubmitDeal: true }),
    order({ id: 4, logisticsProgress: "lp_inquiry", nextContactAt: "2024-05-10 10:30" }),
    order({ id: 5, logisticsProgress: "lp_delivered", nextContactAt: "2024-05-10T10:31:00" }),
    order({ id: 6, logisticsProgress: "lp_in_transit", pinned: true }),
  ];

  it.each([
    ["", [2, 6, 1, 3, 4, 5]],
    ["lp_inquiry", [2, 1, 4]],
    ["lp_loading", [3]],
    ["lp_in_transit", [6]],
    ["deal", [3]],
    ["callback", [4]],
  ] as [FollowingFilter, number[]][])("following filter %j keeps %j", (filter, ids) => {
    expect(visibleOrders(orders, "following", filter, NOW).map((o) => o.id)).toEqual(ids);
  });

  it("ignores the sub-filter outside the following tab", () => {
    expect(visibleOrders(orders, "locked", "deal", NOW)).toHaveLength(6);
  });

  it.each([
    [{ nextContactAt: "2024-05-10 10:30:00" }, true],
    [{ nextContactAt: "2024-05-10 10:30:01" }, false],
    [{ nextContactAt: "2024-05-09T23:00:00Z" }, true],
    [{ nextContactAt: "" }, false],
    [{ nextContactAt: "2024-05-01 08:00", status: "order_pending_accept" }, false],
  ])("callback due for %o: %s", (json, due) => {
    expect(isCallbackDue(order(json), NOW)).toBe(due);
  });
});
