// Profit samples of past deals with a shipper, as the order response carries them.
import { asNumber, asObject, asObjectList, asOptionalNumber, asText } from "../core/values";

export type OwnDeal = { orderNo: string; earned: number; at: string };

export type ShipperHistory = {
  samples: number[];
  dealCount: number;
  earnedMin: number;
  earnedMax: number;
  earnedAvg: number;
  ownDeals: OwnDeal[];
};

function isGiven(x: unknown): boolean {
  return x !== undefined && x !== null && x !== "";
}

/** A null or blank sample is a deal that earned nothing; anything unreadable is no sample. */
function sampleValue(x: unknown): number | undefined {
  if (x === null || (typeof x === "string" && x.trim() === "")) return 0;
  return asOptionalNumber(x);
}

export function readShipperHistory(x: unknown): ShipperHistory | undefined {
  const json = asObject(x);
  if (!json || !Array.isArray(json.samples)) return undefined;
  const samples = json.samples.map(sampleValue).filter((n): n is number => n !== undefined);
  if (samples.length === 0) return undefined;
  return {
    samples,
    dealCount: Math.max(asNumber(json.dealCount), samples.length),
    earnedMin: isGiven(json.earnedMin) ? asNumber(json.earnedMin) : Math.min(...samples),
    earnedMax: isGiven(json.earnedMax) ? asNumber(json.earnedMax) : Math.max(...samples),
    earnedAvg: asNumber(json.earnedAvg),
    ownDeals: asObjectList(json.ownDeals)
      .filter((deal) => isGiven(deal.earned))
      .map((deal) => ({
        orderNo: asText(deal.orderNo),
        earned: asNumber(deal.earned),
        at: asText(deal.at),
      })),
  };
}
