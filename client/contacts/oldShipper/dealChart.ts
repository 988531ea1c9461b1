// The bar chart of recent deal prices and profits on the old-shipper card.
import { dealFiguresLine } from "./cardTexts";
import type { CardDeal } from "./oldShipperCard";

/** Height of the tallest bar, in chart units (the plot is 120 high). */
export const BAR_FULL_HEIGHT = 112;
/** Zero and negative values still get a visible stub. */
export const BAR_MIN_HEIGHT = 2;

export type DealBarGroup = {
  deal: CardDeal;
  priceHeight: number;
  profitHeight: number;
  tooltip: string;
  /** MM-DD under the group. */
  label: string;
};

function barHeight(value: number | undefined, scale: number): number {
  return Math.max(BAR_MIN_HEIGHT, ((value ?? 0) / scale) * BAR_FULL_HEIGHT);
}

/** The largest price or profit, never below 0. */
export function dealChartScale(deals: readonly CardDeal[]): number {
  return Math.max(0, ...deals.flatMap((deal) => [deal.dealPrice ?? 0, deal.profit ?? 0]));
}

/** Bar groups oldest first, or null when the chart shows "暂无金额". */
export function dealChart(dealsNewestFirst: readonly CardDeal[]): DealBarGroup[] | null {
  const scale = dealChartScale(dealsNewestFirst);
  if (dealsNewestFirst.length === 0 || scale <= 0) return null;
  return [...dealsNewestFirst].reverse().map((deal) => ({
    deal,
    priceHeight: barHeight(deal.dealPrice, scale),
    profitHeight: barHeight(deal.profit, scale),
    tooltip: dealFiguresLine(deal),
    label: deal.at.replace("T", " ").slice(5, 10),
  }));
}
