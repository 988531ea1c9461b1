import { readOrder, type Order } from "../orderRecord";
import { actionBar } from "./actionBar";
import { contactedRequest } from "./followUpRequests";
import { cargoFacts, detailTags, driverCardLines, partyFacts } from "./orderFacts";

function order(json: object): Order {
  const read = readOrder({ id: 9, ...json });
  if (!read) throw new Error("not an order");
  return read;
}

const labels = (o: Order) => actionBar(o).actions.map((a) => a.label);
const following = { status: "order_following", assignedDriver: { phone: "139" } };

describe("action bar", () => {
  it.each([
    [{ status: "order_pending_accept" }, ["立即接单"]],
    [{ status: "order_pending_accept", deadlineExpired: true }, []],
    [
      { status: "order_following", canAccept: true },
      ["立即接单", "手动录入司机", "置顶", "锁单", "联系结果", "纠错"],
    ],
    [{ status: "order_pending_accept", canAccept: false }, []],
    [
      { status: "order_following", logisticsProgress: "lp_driver_matching" },
      ["手动录入司机", "置顶", "锁单", "联系结果", "纠错"],
    ],
    [
      { ...following, logisticsProgress: "lp_driver_assigned", pinned: true, locked: true },
      ["标记装货", "取消置顶", "解锁", "联系结果", "纠错"],
    ],
    [
      { ...following, logisticsProgress: "lp_loading" },
      ["标记发车", "置顶", "锁单", "联系结果", "纠错"],
    ],
    [
      { ...following, logisticsProgress: "lp_loading", nextLogisticsAction: "assign_driver" },
      ["置顶", "锁单", "联系结果", "纠错"],
    ],
    [
      { ...following, logisticsProgress: "lp_delivered", canSubmitDeal: true },
      ["提交成交", "置顶", "锁单", "联系结果", "纠错"],
    ],
    [
      { ...following, logisticsProgress: "lp_delivered", dealRejectReason: "照片不清楚" },
      ["重新提交成交", "置顶", "锁单", "联系结果", "纠错"],
    ],
    [{ status: "order_deal_pending_review" }, ["撤回成交"]],
    [{ status: "order_invalid_source_pending_review" }, ["撤回纠错"]],
    [{ status: "order_completed" }, []],
    [{ status: "something_new" }, []],
  ])("%o offers %j", (json, expected) => {
    expect(labels(order(json))).toEqual(expected);
  });

  it("says an ended order is view only", () => {
    expect(actionBar(order({ status: "order_cancelled" })).endedText).toBe(
      "这张订单已结束，只能查看。",
    );
    expect(actionBar(order({ status: "order_following" })).endedText).toBe("");
  });

  it.each([
    [{ pinned: false }, "置顶", "已置顶", { pinned: true }],
    [{ pinned: true }, "取消置顶", "已取消置顶", { pinned: false }],
    [{ locked: false }, "锁单", "已锁单", { locked: true }],
    [{ locked: true }, "解锁", "已解锁", { locked: false }],
  ])("%o: %s runs %s with %o", (json, button, label, body) => {
    const action = actionBar(order({ ...following, ...json })).actions.find(
      (a) => a.label === button,
    );
    expect(action).toMatchObject({ kind: "run", busyLocks: false });
    expect(action?.kind === "run" && action.request).toEqual({
      label,
      path: "/orders/9/mark",
      body,
    });
  });

  it("advances the stage and withdraws through their own paths, locked while busy", () => {
    const stage = actionBar(order({ ...following, logisticsProgress: "lp_in_transit" })).actions[0];
    expect(stage).toMatchObject({
      label: "标记送达",
      busyLocks: true,
      request: { label: "标记送达", path: "/orders/9/logistics/advance", body: {} },
    });
    const withdraw = actionBar(order({ status: "order_deal_pending_review" })).actions[0];
    expect(withdraw).toMatchObject({
      request: { label: "已撤回成交", path: "/orders/9/deal/cancel" },
    });
  });
});

describe("facts", () => {
  it("falls back through the party names and joins what is there", () => {
    const o = order({
      shipperName: "鲁运物流",
      contactName: "王",
      cargoName: "钢材",
      weightTons: 30,
      vehicleLength: "13米",
      originAddress: "济南",
      quotedAmount: 8000,
      distanceKm: 420,
    });
    expect(partyFacts(o)).toEqual([
      ["货主", "鲁运物流"],
      ["联系人", "王"],
    ]);
    expect(cargoFacts(o)).toEqual([
      ["货物", "钢材 · 30 吨 · 13米"],
      ["装货", "—"],
      ["地址", "济南"],
      ["运费", "¥8,000 · 420 公里"],
    ]);
    expect(partyFacts(order({}))).toEqual([
      ["货主", "—"],
      ["联系人", "—"],
    ]);
    expect(cargoFacts(order({}))[3]).toEqual(["运费", "—"]);
  });

  it("lists the tags in their order", () => {
    expect(detailTags(order({ pinned: true, isReturning: true, locked: true }))).toEqual([
      "老客户",
      "锁单",
      "置顶",
    ]);
  });

  it("draws the assigned driver's card", () => {
    const o = order({
      assignedDriver: {
        phone: "13900139000",
        name: "赵师傅",
        plate: "鲁A12345",
        tradeChannelLabel: "线上",
        platformOrderNo: "P-1",
        shipperPrice: 8000,
        driverPrice: 7200,
      },
    });
    expect(driverCardLines(o.assignedDriver!)).toEqual([
      "赵师傅 · 鲁A12345",
      "13900139000",
      "线上 · P-1",
      "货主价 ¥8,000 · 司机价 ¥7,200",
    ]);
  });

  // Separators stand only between texts that exist.
  it.each<[string, object, string[]]>([
    ["no name", { name: "", plate: "鲁A12345" }, ["鲁A12345", "139", "", "货主价 — · 司机价 —"]],
    [
      "a blank plate",
      { name: "赵师傅", plate: "  " },
      ["赵师傅", "139", "", "货主价 — · 司机价 —"],
    ],
    [
      "a platform without a channel",
      { name: "赵师傅", onlinePlatformLabel: "平台甲", platformOrderNo: "P-1" },
      ["赵师傅", "139", "平台甲 · P-1", "货主价 — · 司机价 —"],
    ],
  ])("draws a driver's card with %s", (_name, driver, lines) => {
    const o = order({ assignedDriver: { phone: "139", ...driver } });
    expect(driverCardLines(o.assignedDriver!)).toEqual(lines);
  });

  it("sends the next contact with a blank for the T", () => {
    expect(contactedRequest(order({}), "2024-05-10T18:30").body).toEqual({
      nextContactAt: "2024-05-10 18:30",
    });
  });
});
