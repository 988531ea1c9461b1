// Texts of a recommended driver's card and the split into known and new drivers.
import { formatMoney } from "../../core/time";
import type { DriverRecommendation } from "./driverRecords";

export function driverFactsLine(driver: DriverRecommendation): string {
  const facts = [driver.plate, driver.vehicleLength, driver.route].filter((fact) => fact !== "");
  return facts.length > 0 ? facts.join(" · ") : "路线未知";
}

export function priorDealTag(driver: DriverRecommendation): string | undefined {
  return driver.priorDealCount > 0 ? `合作 ${driver.priorDealCount} 单` : undefined;
}

export function serviceFeeLine(driver: DriverRecommendation): string | undefined {
  const { feeMin, feeMax } = driver;
  if (driver.priorDealCount <= 0 || feeMin === undefined || feeMax === undefined) return undefined;
  const range =
    feeMin === feeMax ? formatMoney(feeMin) : `${formatMoney(feeMin)} – ${formatMoney(feeMax)}`;
  return `和他合作的服务费 ${range}`;
}

/** Drivers who drove for this shipper before come first; both groups keep the backend's order. */
export function groupDrivers(drivers: readonly DriverRecommendation[]): {
  known: DriverRecommendation[];
  others: DriverRecommendation[];
} {
  return {
    known: drivers.filter((driver) => driver.priorDealCount > 0),
    others: drivers.filter((driver) => driver.priorDealCount <= 0),
  };
}
