// What the trip should cost, whether the offered freight covers it, and one rule of thumb.
import type { Order } from "../orderRecord";
import { isRefrigerated, lengthClass, truckLength, type LengthClass } from "./lengthClass";

export type PriceReference = {
  summary: string;
  comparison: string | undefined;
  hint: string | undefined;
};

type PriceFields = Pick<
  Order,
  | "vehicleLength"
  | "vehicleType"
  | "distanceKm"
  | "freightAmount"
  | "weightTons"
  | "origin"
  | "originAddress"
  | "dest"
  | "destAddress"
>;

const EAST_PROVINCES = ["江苏", "浙江", "山东", "河北", "安徽", "河南"];

function oneDecimal(n: number): string {
  return n.toFixed(1);
}

function tonnageAdvice(cls: LengthClass, weightTons: number | undefined): string | undefined {
  if (weightTons === undefined || cls.name !== "9.6" || weightTons < 16) return undefined;
  return "这单接近 18 吨。找四轴 9.6，公里价按 6 到 7 元，不要拿两轴或三轴去顶。";
}

function handwrittenRule(cls: LengthClass, km: number): string | undefined {
  if (cls.name === "6.8" && km <= 120) {
    return "手写口径：6.8 米跑 100 公里，运费要到 700 元左右才值得看。";
  }
  if (cls.name === "6.8" && km <= 320) {
    return "手写口径：6.8 米在 300 公里以内，大约 1500 元才值得看。";
  }
  if (cls.name === "9.6" && km <= 120) {
    return "手写口径：9.6 米跑 100 公里，要到 1000 元左右才值得抢。";
  }
  if (cls.name === "9.6" && km <= 320) {
    return "手写口径：9.6 米在 300 公里以内，大约 2100 到 2300 元才值得看。";
  }
  return undefined;
}

function regionNote(cls: LengthClass, order: PriceFields): string | undefined {
  const unloading = `${order.dest}${order.destAddress}`;
  const loading = `${order.origin}${order.originAddress}`;
  const isEast = (text: string) => EAST_PROVINCES.some((province) => text.includes(province));
  if (unloading.includes("贵州")) {
    return "卸货在贵州。这条线通常比华东几省贵，把空驶算进去再接。";
  }
  const toGuangdong = unloading.includes("广东");
  if (toGuangdong && isEast(loading)) {
    if (cls.name === "9.6") return "江浙鲁冀皖豫发广东：9.6 米大约按 4.8 元一公里核算。";
    if (cls.name === "6.8") return "江浙鲁冀皖豫发广东：6.8 米大约按 3.5 元一公里核算。";
  }
  if (isEast(loading) || isEast(unloading) || toGuangdong) {
    return "装货或卸货在江浙鲁冀皖豫，或卸在广东的，优先看。车好配。";
  }
  return undefined;
}

function withoutDistance(cls: LengthClass, refrigerated: boolean, weight: number | undefined) {
  const rate =
    cls.low === cls.high
      ? `${oneDecimal(cls.low)} 元/公里`
      : `${oneDecimal(cls.low)}–${oneDecimal(cls.high)} 元/公里`;
  const floor = cls.floor === undefined ? "" : `成本底大约 ${oneDecimal(cls.floor)} 元/公里。`;
  return {
    summary: `${cls.name} 米${refrigerated ? "冷藏" : ""}对外参考 ${rate}。${floor}这单没有里程，先不算总价。`,
    comparison: undefined,
    hint: tonnageAdvice(cls, weight),
  };
}

function comparison(cls: LengthClass, km: number, low: number, freight: number | undefined) {
  if (freight === undefined || freight <= 0 || cls.floor === undefined) return undefined;
  const shown = `本单运费 ¥${Math.trunc(freight)}`;
  if (freight + 0.5 < cls.floor * km) return `${shown} 低于成本底，先别答应。`;
  if (freight + 0.5 < low) return `${shown} 在成本底和对外参考之间。`;
  return `${shown} 不低于对外参考。`;
}

export function priceReference(order: PriceFields): PriceReference {
  const length = truckLength(order);
  if (length === undefined) {
    return { summary: "这单还没有车长，定了车长再估。", comparison: undefined, hint: undefined };
  }
  const refrigerated = isRefrigerated(order);
  const cls = lengthClass(length, refrigerated);
  if (!cls) {
    return {
      summary: `车长 ${oneDecimal(length)} 米对不上速查表，到知识库搜这个车长。`,
      comparison: undefined,
      hint: undefined,
    };
  }
  const km = order.distanceKm;
  if (km === undefined || km <= 0) return withoutDistance(cls, refrigerated, order.weightTons);
  const low = Math.round(cls.low * km);
  const high = Math.round(cls.high * km);
  const range = low === high ? `¥${low}` : `¥${low}–¥${high}`;
  const floor = cls.floor === undefined ? "" : ` 成本底大约 ¥${Math.round(cls.floor * km)}。`;
  return {
    summary: `${cls.name} 米 × ${Math.trunc(km)} 公里，对外参考 ${range}。${floor}`,
    comparison: comparison(cls, km, low, order.freightAmount),
    hint:
      tonnageAdvice(cls, order.weightTons) ?? handwrittenRule(cls, km) ?? regionNote(cls, order),
  };
}
