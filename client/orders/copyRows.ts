// The order's details as label-value rows that the user copies into a chat.
import { joinTexts } from "./joinTexts";
import type { Order } from "./orderRecord";

export type CopyRow = {
  label: string;
  value: string;
  /** False when the value would hand out the shipper's number. */
  copyable: boolean;
  bold: boolean;
};

type CopyFields = Pick<
  Order,
  | "origin"
  | "dest"
  | "originAddress"
  | "destAddress"
  | "cargoName"
  | "weightTons"
  | "vehicleType"
  | "vehicleLength"
  | "distanceKm"
  | "freightAmount"
  | "depositText"
  | "loadingTime"
  | "remark"
>;

function rawRows(order: CopyFields): [string, string][] {
  const { weightTons, distanceKm, freightAmount } = order;
  return [
    ["发货地", order.origin !== order.originAddress ? order.origin : ""],
    ["收货地", order.dest !== order.destAddress ? order.dest : ""],
    ["发货地址", order.originAddress],
    ["收货地址", order.destAddress],
    ["货物", order.cargoName],
    ["吨位", weightTons === undefined ? "" : `${weightTons}吨`],
    ["车型", joinTexts([order.vehicleType, order.vehicleLength], " · ")],
    ["里程", distanceKm === undefined ? "" : `${Math.trunc(distanceKm)}公里`],
    ["运费", freightAmount === undefined ? "" : `¥${Math.trunc(freightAmount)}`],
    ["定金", order.depositText],
    ["装货时间", order.loadingTime],
    ["备注", order.remark],
  ];
}

export function copyRows(order: CopyFields, shownNumber: string): CopyRow[] {
  const number = shownNumber.trim();
  const guardsNumber = number.length >= 7;
  return rawRows(order)
    .filter(([, value]) => value.trim() !== "")
    .map(([label, value]) => ({
      label,
      value,
      copyable: !(guardsNumber && value.includes(number)),
      bold: label === "装货时间",
    }));
}

/** What the copy button puts on the clipboard. */
export function copyRowText(row: CopyRow): string {
  return row.value.trim();
}
