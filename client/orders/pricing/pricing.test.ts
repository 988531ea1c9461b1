import { readOrder, type Order } from "../orderRecord";
import { shortMoney } from "./moneyText";
import { priceReference } from "./priceReference";
import { profitBarHeights, profitBins, profitHeadline, profitNote } from "./profitHistory";
import { referenceCard } from "./referenceCard";
import { stageGuidance } from "./stageGuidance";
import { vehicleNote } from "./vehicleNotes";

function order(json: object): Order {
  const read = readOrder({ id: 1, ...json });
  if (!read) throw new Error("not an order");
  return read;
}

const NINE_SIX_100 = { vehicleLength: "9.6米", distanceKm: 100 };

describe("price reference", () => {
  it("prices a 9.6 m trip of 100 km with its handwritten rule", () => {
    expect(priceReference(order({ ...NINE_SIX_100, freightAmount: 1000 }))).toEqual({
      summary: "9.6 米 × 100 公里，对外参考 ¥500–¥550。 成本底大约 ¥380。",
      comparison: "本单运费 ¥1000 不低于对外参考。",
      hint: "手写口径：9.6 米跑 100 公里，要到 1000 元左右才值得抢。",
    });
  });

  it.each([
    [379, "本单运费 ¥379 低于成本底，先别答应。"],
    [380, "本单运费 ¥380 在成本底和对外参考之间。"],
    [499.4, "本单运费 ¥499 在成本底和对外参考之间。"],
    [499.5, "本单运费 ¥499 不低于对外参考。"],
    [0, undefined],
    [undefined, undefined],
  ])("freight %s compares as %s", (freight, comparison) => {
    expect(priceReference(order({ ...NINE_SIX_100, freightAmount: freight })).comparison).toBe(
      comparison,
    );
  });

  it.each([
    [{}, "这单还没有车长，定了车长再估。"],
    [{ vehicleLength: "11米" }, "车长 11.0 米对不上速查表，到知识库搜这个车长。"],
    [
      { vehicleLength: "6.8米", vehicleType: "冷藏" },
      "6.8 米冷藏对外参考 4.0 元/公里。成本底大约 2.7 元/公里。这单没有里程，先不算总价。",
    ],
    [
      { vehicleLength: "9.6", vehicleType: "冷藏", distanceKm: 0 },
      "9.6 米冷藏对外参考 5.0–6.0 元/公里。成本底大约 3.8 元/公里。这单没有里程，先不算总价。",
    ],
    [{ vehicleLength: "7.7米" }, "7.7 米对外参考 4.0–5.0 元/公里。这单没有里程，先不算总价。"],
    [
      { vehicleType: "4.2米厢式", distanceKm: 50 },
      "4.2 米 × 50 公里，对外参考 ¥150。 成本底大约 ¥120。",
    ],
    [
      { vehicleLength: "4.2", vehicleType: "冷藏", distanceKm: 10.9 },
      "4.2 米 × 10 公里，对外参考 ¥38。 成本底大约 ¥26。",
    ],
    [{ vehicleLength: "5.2米", distanceKm: 200 }, "5.2 米 × 200 公里，对外参考 ¥600–¥800。"],
  ])("summary of %o", (json, summary) => {
    expect(priceReference(order(json)).summary).toBe(summary);
  });

  it("has no comparison for a class without a floor, whatever the freight", () => {
    const ref = priceReference(
      order({ vehicleLength: "5.2米", distanceKm: 200, freightAmount: 10 }),
    );
    expect(ref.comparison).toBeUndefined();
  });

  it.each([
    [
      { ...NINE_SIX_100, weightTons: 17 },
      "这单接近 18 吨。找四轴 9.6，公里价按 6 到 7 元，不要拿两轴或三轴去顶。",
    ],
    [
      { vehicleLength: "9.6", weightTons: 16 },
      "这单接近 18 吨。找四轴 9.6，公里价按 6 到 7 元，不要拿两轴或三轴去顶。",
    ],
    [{ vehicleLength: "9.6", weightTons: 15 }, undefined],
    [
      { vehicleLength: "6.8", distanceKm: 120 },
      "手写口径：6.8 米跑 100 公里，运费要到 700 元左右才值得看。",
    ],
    [
      { vehicleLength: "6.8", distanceKm: 320 },
      "手写口径：6.8 米在 300 公里以内，大约 1500 元才值得看。",
    ],
    [{ vehicleLength: "9.6", distanceKm: 321 }, undefined],
    [
      { vehicleLength: "9.6", distanceKm: 300 },
      "手写口径：9.6 米在 300 公里以内，大约 2100 到 2300 元才值得看。",
    ],
    [
      { vehicleLength: "13", distanceKm: 900, dest: "贵阳", destAddress: "贵州省贵阳市" },
      "卸货在贵州。这条线通常比华东几省贵，把空驶算进去再接。",
    ],
    [
      { vehicleLength: "9.6", distanceKm: 1200, origin: "江苏", dest: "广东" },
      "江浙鲁冀皖豫发广东：9.6 米大约按 4.8 元一公里核算。",
    ],
    [
      { vehicleLength: "6.8", distanceKm: 1200, originAddress: "浙江省宁波市", dest: "广东" },
      "江浙鲁冀皖豫发广东：6.8 米大约按 3.5 元一公里核算。",
    ],
    [
      { vehicleLength: "13", distanceKm: 1200, origin: "江苏", dest: "广东" },
      "装货或卸货在江浙鲁冀皖豫，或卸在广东的，优先看。车好配。",
    ],
    [
      { vehicleLength: "13", distanceKm: 1200, origin: "四川", dest: "广东" },
      "装货或卸货在江浙鲁冀皖豫，或卸在广东的，优先看。车好配。",
    ],
    [{ vehicleLength: "13", distanceKm: 1200, origin: "四川", dest: "重庆" }, undefined],
  ])("hint of %o", (json, hint) => {
    expect(priceReference(order(json)).hint).toBe(hint);
  });
});

describe("vehicle notes and stage guidance", () => {
  it.each([
    ["小厢货", "小厢货"],
    ["依维柯", "小厢货"],
    ["厢式", "厢式车"],
    ["集装箱", "厢式车"],
    ["冷藏厢式", "冷藏车"],
    ["尾板厢式", "尾板车"],
    ["仓栅", "高栏车"],
    ["平板", "平板车"],
    ["半挂", undefined],
    ["", undefined],
  ])("%s reads as %s", (type, name) => {
    expect(vehicleNote(type)?.name).toBe(name);
  });

  it.each([
    ["order_pending_accept", "lp_loading", "还没接。"],
    ["order_invalid_source_pending_review", "", "纠错在等审核。"],
    ["order_deal_pending_review", "", "成交在等主管审核。"],
    ["order_completed", "", "这单已完成。"],
    ["order_cancelled", "lp_loading", "这单已取消。"],
    ["order_following", "lp_driver_assigned", "车已定。"],
    ["order_following", "lp_loading", "正在装货。"],
    ["order_following", "lp_in_transit", "已经在路上。"],
    ["order_following", "lp_delivered", "已送达。"],
    ["order_following", "lp_driver_matching", "还在找车。"],
    ["order_timeout_reassigned", "lp_odd", "还在找车。"],
  ])("%s at %s starts %s", (status, progress, start) => {
    expect(stageGuidance({ status, logisticsProgress: progress })).toMatch(new RegExp(`^${start}`));
  });
});

describe("profit history", () => {
  it.each([
    [1500, "¥1500"],
    [1234.5, "¥1234.5"],
    [1234.45, "¥1234.5"],
    [99.96, "¥100"],
    [-20, "¥-20"],
  ])("short money of %s is %s", (amount, text) => {
    expect(shortMoney(amount)).toBe(text);
  });

  it.each([
    [
      [100, 150, 400],
      [
        ["¥100 ¥200", 2],
        ["¥200 ¥300", 0],
        ["¥300 ¥400", 1],
      ],
    ],
    [[300, 300], [["¥300", 2]]],
    [
      [0, 100],
      [
        ["¥0 ¥50", 1],
        ["¥50 ¥100", 1],
      ],
    ],
    [
      [1, 2, 3, 4, 5, 6, 7],
      [
        ["¥1 ¥2.2", 2],
        ["¥2.2 ¥3.4", 1],
        ["¥3.4 ¥4.6", 1],
        ["¥4.6 ¥5.8", 1],
        ["¥5.8 ¥7", 2],
      ],
    ],
    [[], []],
  ])("bins of %o", (samples, bins) => {
    expect(profitBins(samples).map((bin) => [bin.label, bin.count])).toEqual(bins);
  });

  it("scales the bars against the fullest bin with an 8 px floor", () => {
    expect(profitBarHeights(profitBins([100, 150, 400]))).toEqual([48, 8, 24]);
  });

  it("headlines a range with its average, a single value without", () => {
    const history = order({
      shipperHistory: { samples: [100, 150, 400], earnedAvg: 216.67 },
    }).shipperHistory!;
    expect(profitHeadline(history)).toBe("¥100 – ¥400 · 3 单，平均 ¥216.7");
    expect(profitNote(history)).toBe("这是他接受过的溢价。报价按这个区间来。");
    const single = order({ shipperHistory: { samples: [300] } }).shipperHistory!;
    expect(profitHeadline(single)).toBe("¥300 · 1 单");
    expect(profitNote(single)).toBe("报价溢价就参照这一单，别一下报太高。");
  });

  it("lists the user's own deals and notes a returning shipper without history", () => {
    const card = referenceCard(
      order({
        shipperHistory: {
          samples: [300],
          ownDeals: [{ orderNo: "", at: "2026-02-01", earned: 300 }],
        },
      }),
    );
    expect(card.profit?.ownDeals).toEqual(["订单  2026-02-01  赚 ¥300"]);
    expect(referenceCard(order({ isReturning: true })).returningWithoutHistory).toBe(true);
    expect(referenceCard(order({ isReturning: true, vehicleType: "半挂" }))).toMatchObject({
      vehicle: undefined,
      vehicleMissingText: undefined,
    });
    expect(referenceCard(order({})).vehicleMissingText).toBe(
      "单上还没写车型。问清是高栏、平板、厢式还是冷藏，再按图找车。",
    );
  });
});
