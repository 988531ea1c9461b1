// The old-shipper card of a lead: number, usual routes, recent deals and last feedback.
import { asNumber, asObject, asObjectList, asOptionalNumber, asText } from "../../core/values";

export type CardDeal = {
  origin: string;
  dest: string;
  cargo: string;
  vehicle: string;
  at: string;
  dealPrice: number | undefined;
  profit: number | undefined;
};

export type CardRoute = { origin: string; dest: string; count: number };

export type CardFeedback = { resultLabel: string; note: string };

export type OldShipperCard = {
  name: string;
  contactPhone: string;
  phoneVisible: boolean;
  dealHidden: boolean;
  dealCount: number;
  lastDealAt: string;
  reclaimAt: string;
  reclaimKind: string;
  feedback: CardFeedback | undefined;
  deals: CardDeal[];
  routes: CardRoute[];
};

function readFeedback(value: unknown): CardFeedback | undefined {
  const x = asObject(value);
  return x && { resultLabel: asText(x.resultLabel), note: asText(x.note) };
}

/** The `card` of GET /leads/a/{id}, or undefined when the answer has none. */
export function readOldShipperCard(answer: unknown): OldShipperCard | undefined {
  const card = asObject(asObject(answer)?.card);
  if (!card) return undefined;
  return {
    name: asText(card.contactName) || asText(card.name) || "货主",
    contactPhone: asText(card.contactPhone),
    // Only a real true counts: the backend withholds the number while feedback is owed.
    phoneVisible: card.phoneVisible === true,
    dealHidden: card.dealHidden === true,
    dealCount: asNumber(card.dealCount),
    lastDealAt: asText(card.lastDealAt),
    reclaimAt: asText(card.reclaimAt),
    reclaimKind: asText(card.reclaimKind),
    feedback: readFeedback(card.feedback),
    deals: asObjectList(card.deals).map((deal) => ({
      origin: asText(deal.origin),
      dest: asText(deal.dest),
      cargo: asText(deal.cargo),
      vehicle: asText(deal.vehicle),
      at: asText(deal.at),
      dealPrice: asOptionalNumber(deal.dealPrice),
      profit: asOptionalNumber(deal.profit),
    })),
    routes: asObjectList(card.routes).map((route) => ({
      origin: asText(route.origin),
      dest: asText(route.dest),
      count: asNumber(route.count),
    })),
  };
}
