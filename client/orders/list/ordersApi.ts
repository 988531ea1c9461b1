// The backend calls of the orders page.
import { apiRequest } from "../../core/api";
import { asObject } from "../../core/values";
import {
  readFollowUps,
  readOrder,
  readOrderList,
  type Order,
  type OrderFollowUp,
} from "../orderRecord";
import { readReviews, type Review } from "../review";
import type { ListFilters } from "./listQuery";
import { listQuery } from "./listQuery";
import type { TabKey } from "./orderTabs";

export type ListAnswer = { orders: Order[]; reviews: Review[] };

export async function fetchList(tab: TabKey, filters: ListFilters): Promise<ListAnswer> {
  if (tab === "reviews") {
    return { orders: [], reviews: readReviews(await apiRequest("GET", "/reviews/pending")) };
  }
  const answer = await apiRequest("GET", "/orders", { query: listQuery(tab, filters) });
  return { orders: readOrderList(asObject(answer)?.items), reviews: [] };
}

export type OpenedOrder = { order: Order | undefined; followUps: OrderFollowUp[] };

export async function fetchOrder(id: number): Promise<OpenedOrder> {
  const answer = asObject(await apiRequest("GET", `/orders/${id}`));
  return { order: readOrder(answer?.order), followUps: readFollowUps(answer?.followUps) };
}

/** The accepted order as the backend now reports it, when it reads as one. */
export async function acceptOrder(id: number): Promise<Order | undefined> {
  const answer = asObject(await apiRequest("POST", `/orders/${id}/accept`, { body: {} }));
  return readOrder(answer?.order);
}
