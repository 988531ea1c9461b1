// The driver search of the Assignment dialog and the reveal of a found driver's hidden number.
import { apiRequest } from "../../core/api";
import { asObject, asText } from "../../core/values";
import { isMaskedNumber, phoneDigits } from "../contactNumber";
import type { Order } from "../orderRecord";
import { readDriverSearch, type DriverSearchResult } from "./driverRecords";

export async function searchDrivers(
  q: string,
  order: Pick<Order, "origin" | "dest" | "vehicleLength">,
): Promise<DriverSearchResult[]> {
  const query = {
    q: q.trim(),
    origin: order.origin,
    dest: order.dest,
    vehicleLength: order.vehicleLength,
  };
  return readDriverSearch(await apiRequest("GET", "/drivers/search", { query }));
}

/** A masked number with a dial token is revealed first; its digits are taken as they come. */
export async function selectedDriverPhone(
  driver: DriverSearchResult,
  orderId: number,
): Promise<string> {
  if (driver.dialToken === "" || !isMaskedNumber(driver.phone)) return driver.phone;
  const answer = await apiRequest("POST", "/calls/reveal", {
    body: {
      dialToken: driver.dialToken,
      purpose: "assign",
      party: "driver",
      orderId,
      displayName: driver.name,
    },
  });
  return phoneDigits(asText(asObject(answer)?.phone));
}
