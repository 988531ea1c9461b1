import { logisticsStepIndex, nextLogisticsAction } from "./logistics";
import { isEndedStatus } from "./orderStatus";
import { statusTone } from "./statusTone";

describe("logistics steps", () => {
  it.each([
    ["", 0],
    ["lp_driver_matching", 0],
    ["lp_inquiry", 0],
    ["lp_loading", 2],
    ["lp_delivered", 4],
    ["lp_unknown", 0],
  ])("%s is step %i", (progress, index) => {
    expect(logisticsStepIndex(progress)).toBe(index);
  });

  it.each([
    [{ logisticsProgress: "lp_driver_assigned" }, "标记装货"],
    [{ logisticsProgress: "lp_loading" }, "标记发车"],
    [{ logisticsProgress: "lp_in_transit" }, "标记送达"],
    [{ logisticsProgress: "lp_delivered" }, undefined],
    [{ logisticsProgress: "lp_driver_matching" }, undefined],
    [{ logisticsProgress: "lp_loading", canSubmitDeal: true }, undefined],
    [{ logisticsProgress: "lp_loading", nextLogisticsAction: "assign_driver" }, undefined],
  ])("next action of %o is %s", (fields, action) => {
    expect(nextLogisticsAction({ canSubmitDeal: false, nextLogisticsAction: "", ...fields })).toBe(
      action,
    );
  });

  it("ends four statuses only", () => {
    const ended = [
      "order_completed",
      "order_cancelled",
      "order_invalid_source",
      "order_timeout_reassigned",
    ];
    expect(ended.every(isEndedStatus)).toBe(true);
    expect(["order_following", "order_deal_pending_review", ""].some(isEndedStatus)).toBe(false);
  });
});

describe("status tone", () => {
  const tone = (status: string, progress = "", statusLabel = "", stageLabel = "") =>
    statusTone({
      status,
      statusLabel,
      logisticsProgress: progress,
      logisticsProgressLabel: stageLabel,
    });

  it.each([
    ["order_pending_accept", "", "待接单", ["#956400", "#fbf3db", "#d4a017", "#fffcf5", "待接单"]],
    [
      "order_deal_pending_review",
      "",
      "成交待审",
      ["#956400", "#fbf3db", "#c48a12", "#fffbf3", "成交待审"],
    ],
    [
      "order_invalid_source_pending_review",
      "",
      "纠错中",
      ["#1f6c9f", "#e1f3fe", "#1f6c9f", "#f5fbfe", "纠错中"],
    ],
    [
      "order_following",
      "lp_driver_matching",
      "",
      ["#9a5b12", "#f8ecd8", "#d4892a", "#fffbf5", "找车"],
    ],
    [
      "order_following",
      "lp_driver_assigned",
      "",
      ["#1f6b55", "#dcefe7", "#2f8f72", "#f4fbf8", "已配车"],
    ],
    ["order_following", "lp_loading", "", ["#1f5f8a", "#dceaf5", "#2f7aaf", "#f5fafd", "装货"]],
    ["order_following", "lp_in_transit", "", ["#3d4a78", "#e2e6f4", "#5b6ba5", "#f7f8fc", "运输"]],
    ["order_following", "lp_delivered", "", ["#4a5a48", "#e4ebe2", "#6b7b68", "#f7f8f6", "送达"]],
    ["order_following", "lp_odd", "", ["#2f5d50", "#edf3ec", "#2f5d50", "#fff", "跟单"]],
    ["order_completed", "", "", ["#6f6b63", "#f0eeea", "#e5e2db", "#fff", "订单"]],
    ["order_completed", "", "已完成", ["#6f6b63", "#f0eeea", "#e5e2db", "#fff", "已完成"]],
  ])("%s at %s (%s)", (status, progress, label, [text, soft, bar, background, badge]) => {
    expect(tone(status, progress, label)).toEqual({ text, soft, bar, background, badge });
  });

  it("prefers the backend's stage label for the badge", () => {
    expect(tone("order_following", "lp_loading", "", "装货中").badge).toBe("装货中");
  });
});
