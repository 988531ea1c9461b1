// Truck length of an order and its rate class (yuan per km).
import type { Order } from "../orderRecord";

export type LengthClass = {
  name: string;
  from: number;
  to: number;
  floor: number | undefined;
  low: number;
  high: number;
};

const LENGTH_CLASSES: readonly LengthClass[] = [
  { name: "4.2", from: 3.8, to: 4.6, floor: 2.4, low: 3, high: 3 },
  { name: "5.2", from: 4.8, to: 5.6, floor: undefined, low: 3, high: 4 },
  { name: "6.8", from: 6.2, to: 7.2, floor: 2.7, low: 3.5, high: 4 },
  { name: "7.7", from: 7.3, to: 8.2, floor: undefined, low: 4, high: 5 },
  { name: "8.7", from: 8.3, to: 9.0, floor: undefined, low: 4, high: 5 },
  { name: "9.6", from: 9.1, to: 10.2, floor: 3.8, low: 5, high: 5.5 },
  { name: "13", from: 12.5, to: 14.2, floor: 6, low: 8, high: 10 },
  { name: "17.5", from: 16.5, to: 18.5, floor: 6.5, low: 10, high: 13 },
];

/** Refrigerated trucks quote higher; their cost floors stay the same. */
const REFRIGERATED_RATES: Readonly<Record<string, { low: number; high: number }>> = {
  "4.2": { low: 3.5, high: 3.5 },
  "6.8": { low: 4, high: 4 },
  "9.6": { low: 5, high: 6 },
};

type TruckFields = Pick<Order, "vehicleLength" | "vehicleType">;

/** The first number of the length text, else of the type text ("4.2米厢式"). */
export function truckLength(order: TruckFields): number | undefined {
  const found = /\d+(?:\.\d+)?/.exec(`${order.vehicleLength} ${order.vehicleType}`);
  return found ? Number(found[0]) : undefined;
}

export function isRefrigerated(order: TruckFields): boolean {
  return `${order.vehicleType}${order.vehicleLength}`.includes("冷");
}

export function lengthClass(length: number, refrigerated: boolean): LengthClass | undefined {
  const found = LENGTH_CLASSES.find((c) => length >= c.from && length <= c.to);
  if (!found || !refrigerated) return found;
  return { ...found, ...REFRIGERATED_RATES[found.name] };
}
