// The heading, tags, facts and driver card of the order detail.
import { formatMoney, formatTimestamp } from "../../core/time";
import { joinTexts } from "../joinTexts";
import type { AssignedDriver, Order } from "../orderRecord";

export function detailSubtitle(order: Pick<Order, "orderNo" | "id" | "statusLabel">): string {
  return `${order.orderNo || `订单 #${order.id}`} · ${order.statusLabel}`;
}

export function detailTags(
  order: Pick<Order, "isReturning" | "isEnterprise" | "selfEntered" | "locked" | "pinned">,
): string[] {
  const tags: [boolean, string][] = [
    [order.isReturning, "老客户"],
    [order.isEnterprise, "企业"],
    [order.selfEntered, "我录入"],
    [order.locked, "锁单"],
    [order.pinned, "置顶"],
  ];
  return tags.filter(([on]) => on).map(([, tag]) => tag);
}

/** The facts before the phone number. */
export function partyFacts(order: Order): [string, string][] {
  return [
    ["货主", order.enterpriseName || order.shipperName || order.contactName || "—"],
    ["联系人", order.contactName || "—"],
  ];
}

/** The facts after the phone number and before the deadline. */
export function cargoFacts(order: Order): [string, string][] {
  const weight = order.weightTons === undefined ? "" : `${order.weightTons} 吨`;
  const distance = order.distanceKm === undefined ? "" : ` · ${order.distanceKm} 公里`;
  return [
    [
      "货物",
      joinTexts([order.cargoName, weight, order.vehicleType, order.vehicleLength], " · ") || "—",
    ],
    ["装货", order.loadingTime || "—"],
    ["地址", joinTexts([order.originAddress, order.destAddress], " → ") || "—"],
    ["运费", `${formatMoney(order.freightAmount)}${distance}`],
  ];
}

/** What follows the countdown in the "时限" fact. */
export function nextContactSuffix(order: Pick<Order, "nextContactAt">): string {
  return order.nextContactAt === "" ? "" : ` · 下次联系 ${formatTimestamp(order.nextContactAt)}`;
}

export function customerNotes(
  order: Pick<Order, "isReturning" | "isEnterprise" | "enterpriseName">,
): string[] {
  const notes: string[] = [];
  if (order.isReturning) notes.push("老客户 · 已成交过，优先维护");
  if (order.isEnterprise) notes.push(order.enterpriseName || "企业客户，按公司来谈");
  return notes;
}

export function driverCardLines(driver: AssignedDriver): string[] {
  return [
    joinTexts([driver.name, driver.plate], " · "),
    driver.phone,
    joinTexts(
      [driver.tradeChannelLabel, driver.onlinePlatformLabel, driver.platformOrderNo],
      " · ",
    ),
    `货主价 ${formatMoney(driver.shipperPrice)} · 司机价 ${formatMoney(driver.driverPrice)}`,
  ];
}
