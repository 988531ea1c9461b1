import { workbenchModules } from "./modules";
import {
  recentDealLine,
  recentDealTitle,
  readPerformance,
  workloadLine,
} from "./performance/performance";
import { readWorkDone } from "./workDone";

describe("workbench home", () => {
  const badges = { pendingReviews: 2, leadBadge: 5, contactBadge: 1 };

  it("shows 团队管理 to managers only, in the grid's order", () => {
    expect(workbenchModules(true, badges).map((m) => m.id)).toEqual([
      "team",
      "leads",
      "perf",
      "knowledge",
      "contacts",
      "memo",
      "checkin",
    ]);
    expect(workbenchModules(false, badges).map((m) => [m.title, m.badge])).toEqual([
      ["货主线索", 5],
      ["业绩", 0],
      ["知识库", 0],
      ["通讯录", 1],
      ["备忘录", 0],
      ["打卡", 0],
    ]);
  });

  it("reads the four periods of work done, missing figures as 0", () => {
    const done = readWorkDone({ today: { leads: 2, deals: "1", total: 3 }, year: "bad" });
    expect(done.today).toEqual({ leads: 2, deals: 1, corrections: 0, total: 3 });
    expect(done.year).toEqual({ leads: 0, deals: 0, corrections: 0, total: 0 });
  });
});

describe("performance", () => {
  it("reads the figures and drops deals without a positive order id", () => {
    const performance = readPerformance({
      today: { dealCount: 1, serviceFee: 300, followUpCount: 6 },
      month: { dealCount: "12", serviceFee: 5200.5 },
      pendingAccept: 2,
      following: 4,
      recentDeals: [
        {
          orderId: 7,
          orderNo: "",
          serviceFee: 300,
          spread: 150,
          shipperName: "王",
          reviewedAt: "2024-05-01T10:00:00Z",
        },
        { orderId: 0, orderNo: "X" },
      ],
    });
    expect(performance.month.dealCount).toBe(12);
    expect(performance.recentDeals).toHaveLength(1);
    expect(recentDealTitle(performance.recentDeals[0])).toBe("#7");
    expect(recentDealLine(performance.recentDeals[0])).toBe("王 · 差价 ¥150 · 2024-05-01 10:00");
    expect(workloadLine(performance)).toBe("待接 2 · 跟单中 4 · 今日跟进 6");
    expect(workloadLine(undefined)).toBe("待接 — · 跟单中 — · 今日跟进 —");
  });
});
