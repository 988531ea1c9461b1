// Everything the "本单参考" card shows, worked out from the order alone.
import type { Order } from "../orderRecord";
import { priceReference, type PriceReference } from "./priceReference";
import {
  ownDealLines,
  profitBarHeights,
  profitBins,
  profitHeadline,
  profitNote,
  type ProfitBin,
} from "./profitHistory";
import { stageGuidance } from "./stageGuidance";
import { NO_VEHICLE_TYPE_TEXT, vehicleNote, type VehicleNote } from "./vehicleNotes";

export const RETURNING_WITHOUT_HISTORY =
  "这位老客户还没有可参考的历史盈利。有成交记录后，这里会标出以前赚过的区间。";

export type ProfitBox = {
  headline: string;
  note: string;
  /** Drawn as a chart only when there is more than one bin. */
  bins: (ProfitBin & { height: number })[];
  ownDeals: string[];
};

export type ReferenceCard = {
  profit: ProfitBox | undefined;
  returningWithoutHistory: boolean;
  vehicle: VehicleNote | undefined;
  /** Shown instead of a note when the order names no vehicle type. */
  vehicleMissingText: string | undefined;
  stageGuidance: string;
  price: PriceReference;
};

function profitBox(order: Order): ProfitBox | undefined {
  const history = order.shipperHistory;
  if (!history) return undefined;
  const bins = profitBins(history.samples);
  const heights = profitBarHeights(bins);
  return {
    headline: profitHeadline(history),
    note: profitNote(history),
    bins: bins.map((bin, i) => ({ ...bin, height: heights[i] })),
    ownDeals: ownDealLines(history),
  };
}

export function referenceCard(order: Order): ReferenceCard {
  const profit = profitBox(order);
  return {
    profit,
    returningWithoutHistory: !profit && order.isReturning,
    vehicle: vehicleNote(order.vehicleType),
    vehicleMissingText: order.vehicleType === "" ? NO_VEHICLE_TYPE_TEXT : undefined,
    stageGuidance: stageGuidance(order),
    price: priceReference(order),
  };
}
