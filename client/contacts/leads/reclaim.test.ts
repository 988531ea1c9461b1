import { shanghai } from "../testing/fakePlatform";
import { countdownFigure, reclaimCountdown, reclaimTimeLeft } from "./reclaimCountdown";
import {
  readReclaimDue,
  reclaimWarningRows,
  reclaimWarningText,
  shouldShowReclaimWarning,
} from "./reclaimWarning";

describe("reclaim countdown", () => {
  it("reads reclaimAt as Shanghai time whatever the computer's zone", () => {
    expect(reclaimTimeLeft("2024-05-01 08:00:00", Date.UTC(2024, 4, 1))).toBe(0);
    expect(reclaimTimeLeft(" 2024-05-01T08:00:10 ", Date.UTC(2024, 4, 1))).toBe(10_000);
  });

  it.each(["2024-05-01 08:00", "", "soon"])("shows no countdown for %j", (reclaimAt) => {
    expect(reclaimCountdown("pool", reclaimAt, 0)).toBeNull();
  });

  it.each([
    [59_000, "00:00:59"],
    [59_999, "00:00:59"],
    [86_399_000, "23:59:59"],
    [86_400_000, "1天 00:00:00"],
    [90_061_000, "1天 01:01:01"],
    [(3 * 86_400 + 4 * 3600 + 5 * 60 + 6) * 1000, "3天 04:05:06"],
    [15 * 86_400_000, "15天 00:00:00"],
  ])("writes %i ms as %j", (ms, figure) => {
    expect(countdownFigure(ms)).toBe(figure);
  });

  const at = "2024-05-01 08:00:00";
  const due = shanghai(at);
  it.each([
    [
      "pool",
      due - 1_000,
      {
        title: "回到线索池",
        figure: "00:00:01",
        footer: "再跟进一次会重新计算 15 天",
        tone: "warn",
      },
    ],
    [
      "pool",
      due,
      {
        title: "回到线索池",
        figure: "即将回到线索池",
        footer: "再跟进一次会重新计算 15 天",
        tone: "bad",
      },
    ],
    [
      "hold",
      due - 999,
      {
        title: "未反馈收回",
        figure: "00:00:00",
        footer: "不反馈就收回，收回后不再分给你",
        tone: "warn",
      },
    ],
    [
      "hold",
      due + 5_000,
      {
        title: "未反馈收回",
        figure: "即将收回",
        footer: "不反馈就收回，收回后不再分给你",
        tone: "bad",
      },
    ],
    ["other", due - 1_000, null],
    ["", due - 1_000, null],
  ])("kind %j at %i", (kind, nowMs, countdown) => {
    expect(reclaimCountdown(kind, at, nowMs)).toEqual(countdown);
  });
});

describe("lead-return warning", () => {
  it("counts the items when count is 0 and keeps b to e channels", () => {
    const due = readReclaimDue({
      count: 0,
      items: [
        {
          id: 4,
          channel: "c",
          channelLabel: "老货主C",
          contactName: "王",
          route: "临沂 → 石家庄",
          leftText: "还剩 3 天",
        },
        { id: 5, channel: "x", route: "" },
        { id: 0 },
      ],
    });
    expect(due.count).toBe(2);
    expect(due.items.map((item) => [item.channel, item.contactName])).toEqual([
      ["c", "王"],
      ["a", "货主"],
    ]);
    expect(reclaimWarningRows(due)).toEqual([
      { name: "王", line: "老货主C · 临沂 → 石家庄 · 还剩 3 天" },
      { name: "货主", line: "" },
    ]);
    expect(shouldShowReclaimWarning(due)).toBe(true);
  });

  it.each([
    [{ count: "3", items: [] }, 3, true],
    [{ count: 0, items: [] }, 0, false],
    [{ count: -1, items: [{ id: 1 }] }, -1, false],
    ["broken", 0, false],
  ])("answer %j gives count %i, shown %s", (answer, count, shown) => {
    const due = readReclaimDue(answer);
    expect(due.count).toBe(count);
    expect(shouldShowReclaimWarning(due)).toBe(shown);
  });

  it("shows at most three leads and says the count", () => {
    const due = readReclaimDue({ items: [1, 2, 3, 4].map((id) => ({ id })) });
    expect(reclaimWarningRows(due)).toHaveLength(3);
    expect(reclaimWarningText(4)).toBe(
      "你有 4 条已反馈的线索，5 天内会回到线索池。再跟进一次会重新计算 15 天。不处理就会进池，并通知你。下次打开还会提醒，直到你再跟进。",
    );
  });
});
