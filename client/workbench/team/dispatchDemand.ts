// Shipping demands in the dispatch pool, not yet given to anybody.
import { asNumber, asObject, asObjectList, asText } from "../../core/values";

export type DispatchDemand = {
  id: number;
  demandNo: string;
  shipperName: string;
  origin: string;
  dest: string;
  /** Absent when the backend sends null or nothing; an unreadable value reads 0. */
  freightAmount: number | undefined;
};

/** The pool's `items`, inside `data` when the answer has a `data` object. */
export function readDispatchPool(answer: unknown): DispatchDemand[] {
  const x = asObject(answer);
  const page = asObject(x?.data) ?? x;
  return asObjectList(page?.items).flatMap((item) => {
    const id = asNumber(item.id);
    if (id <= 0) return [];
    const freight = item.freightAmount;
    return [
      {
        id,
        demandNo: asText(item.demandNo),
        shipperName: asText(item.shipperName),
        origin: asText(item.origin),
        dest: asText(item.dest),
        freightAmount: freight === null || freight === undefined ? undefined : asNumber(freight),
      },
    ];
  });
}

export const DISPATCH_POOL_QUERY = { page: "1", pageSize: "20" } as const;

export function demandRoute(demand: Pick<DispatchDemand, "origin" | "dest">): string {
  return `${demand.origin || "—"} → ${demand.dest || "—"}`;
}

export function demandLine(demand: Pick<DispatchDemand, "demandNo" | "shipperName">): string {
  return `${demand.demandNo} · ${demand.shipperName}`;
}
