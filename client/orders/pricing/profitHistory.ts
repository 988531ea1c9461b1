// What the company earned on past deals with the shipper, for pricing the premium.
import type { ShipperHistory } from "../shipperHistory";
import { shortMoney } from "./moneyText";

export type ProfitBin = { label: string; count: number };

export function profitHeadline(history: ShipperHistory): string {
  const { earnedMin, earnedMax, dealCount, earnedAvg } = history;
  if (earnedMin === earnedMax) return `${shortMoney(earnedMin)} · ${dealCount} 单`;
  return `${shortMoney(earnedMin)} – ${shortMoney(earnedMax)} · ${dealCount} 单，平均 ${shortMoney(earnedAvg)}`;
}

export function profitNote(history: ShipperHistory): string {
  return history.dealCount === 1
    ? "报价溢价就参照这一单，别一下报太高。"
    : "这是他接受过的溢价。报价按这个区间来。";
}

/** Two to five equal-width bins between the smallest and the largest sample. */
export function profitBins(samples: readonly number[]): ProfitBin[] {
  if (samples.length === 0) return [];
  const smallest = Math.min(...samples);
  const largest = Math.max(...samples);
  if (smallest === largest) return [{ label: shortMoney(smallest), count: samples.length }];
  const binCount = Math.min(5, Math.max(2, samples.length));
  const width = (largest - smallest) / binCount;
  const counts = new Array<number>(binCount).fill(0);
  for (const sample of samples) {
    const bin = Math.trunc((sample - smallest) / width);
    counts[Math.min(binCount - 1, Math.max(0, bin))] += 1;
  }
  return counts.map((count, i) => {
    const upper = i === binCount - 1 ? largest : smallest + width * (i + 1);
    return { label: `${shortMoney(smallest + width * i)} ${shortMoney(upper)}`, count };
  });
}

/** Bar heights in pixels: proportional to the count, never under 8. */
export function profitBarHeights(bins: readonly ProfitBin[]): number[] {
  const largest = Math.max(1, ...bins.map((bin) => bin.count));
  return bins.map((bin) => Math.max(8, (48 * bin.count) / largest));
}

export function ownDealLines(history: ShipperHistory): string[] {
  return history.ownDeals.map(
    (deal) => `${deal.orderNo || "订单"}  ${deal.at}  赚 ${shortMoney(deal.earned)}`,
  );
}
