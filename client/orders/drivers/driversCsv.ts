// The recommended drivers as a CSV file for working the list offline.
import { now } from "../../core/clock";
import { shanghaiDateTime } from "../../core/time";
import type { Order } from "../orderRecord";
import { displayedNumber, type DriverRecommendation } from "./driverRecords";

const HEADER = ["姓名", "电话", "车牌", "车型车长", "常跑", "合作单数", "说明"];

function csvField(value: string): string {
  return /[",\n\r]/.test(value) ? `"${value.replace(/"/g, '""')}"` : value;
}

/** Starts with a byte order mark so spreadsheet programs read the UTF-8 text as such. */
export function driversCsv(
  drivers: readonly DriverRecommendation[],
  shown: ReadonlyMap<string, string>,
): string {
  const rows = drivers.map((driver) => [
    driver.name,
    displayedNumber(driver, shown),
    driver.plate,
    driver.vehicleLength,
    driver.route,
    String(driver.priorDealCount),
    driver.reasons,
  ]);
  return `\uFEFF${[HEADER, ...rows].map((row) => row.map(csvField).join(",")).join("\n")}`;
}

/** 推荐司机_<order>_<YYYYMMDDHHMMSS Shanghai>.csv, with characters no file name may hold replaced. */
export function driversCsvFileName(order: Pick<Order, "orderNo" | "id">): string {
  const orderPart = (order.orderNo || String(order.id)).replace(/[\\/:*?"<>|]/g, "_");
  const stamp = shanghaiDateTime(now()).replace(/\D/g, "");
  return `推荐司机_${orderPart}_${stamp}.csv`;
}
