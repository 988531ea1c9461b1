// The user's own performance (GET "/me/performance").
import { formatMoney, formatTimestamp } from "../../core/time";
import { asNumber, asObject, asObjectList, asText } from "../../core/values";

export type PerformancePeriod = {
  dealCount: number;
  serviceFee: number;
  spread: number;
  followUpCount: number;
};

export type RecentDeal = {
  orderId: number;
  orderNo: string;
  serviceFee: number;
  spread: number;
  shipperName: string;
  reviewedAt: string;
};

export type Performance = {
  today: PerformancePeriod;
  month: PerformancePeriod;
  pendingAccept: number;
  following: number;
  recentDeals: RecentDeal[];
};

function readPeriod(value: unknown): PerformancePeriod {
  const x = asObject(value);
  return {
    dealCount: asNumber(x?.dealCount),
    serviceFee: asNumber(x?.serviceFee),
    spread: asNumber(x?.spread),
    followUpCount: asNumber(x?.followUpCount),
  };
}

export function readPerformance(answer: unknown): Performance {
  const x = asObject(answer);
  return {
    today: readPeriod(x?.today),
    month: readPeriod(x?.month),
    pendingAccept: asNumber(x?.pendingAccept),
    following: asNumber(x?.following),
    recentDeals: asObjectList(x?.recentDeals).flatMap((deal) => {
      const orderId = asNumber(deal.orderId);
      if (orderId <= 0) return [];
      return [
        {
          orderId,
          orderNo: asText(deal.orderNo),
          serviceFee: asNumber(deal.serviceFee),
          spread: asNumber(deal.spread),
          shipperName: asText(deal.shipperName),
          reviewedAt: asText(deal.reviewedAt),
        },
      ];
    }),
  };
}

/** The workload line, with "—" for each figure until loaded. */
export function workloadLine(performance: Performance | undefined): string {
  const shown = (n: number | undefined) => (n === undefined ? "—" : String(n));
  return `待接 ${shown(performance?.pendingAccept)} · 跟单中 ${shown(performance?.following)} · 今日跟进 ${shown(performance?.today.followUpCount)}`;
}

export function recentDealTitle(deal: Pick<RecentDeal, "orderNo" | "orderId">): string {
  return deal.orderNo || `#${deal.orderId}`;
}

export function recentDealLine(deal: RecentDeal): string {
  return `${deal.shipperName} · 差价 ${formatMoney(deal.spread)} · ${formatTimestamp(deal.reviewedAt)}`;
}
