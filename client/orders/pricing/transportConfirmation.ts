// The text the driver receives to confirm the trip in writing; it never carries the shipper's number.
import type { Order } from "../orderRecord";
import { shortMoney } from "./moneyText";

type ConfirmationFields = Pick<
  Order,
  | "originAddress"
  | "origin"
  | "destAddress"
  | "dest"
  | "loadingTime"
  | "vehicleType"
  | "vehicleLength"
  | "cargoName"
  | "weightTons"
  | "shipperPrice"
  | "driverPhone"
  | "assignedDriver"
  | "contactPhone"
>;

const TERMS = [
  "1. 我这边是物流信息提供方，只帮双方找货、找车。你们谈妥之后，我的工作就结束，我不参与实际运输。运输过程、路上的纠纷、运费怎么付，都由实际托运人和实际承运人负责。对这段话有异议可以拒绝接单。有纠纷也不要向我主张。",
  "2. 请你向收货方、发货方要真实身份（营业执照或身份证）和真实电话，并保存微信聊天和通话记录，以后有纠纷用得上。需要时我配合把当时的信息再提供出来。",
  "3. 以上看完如果同意，请微信或短信回复「同意」或「确认」。",
];

/** Masked values stay out of the text altogether. */
function unmasked(value: string): string {
  return value.includes("*") ? "" : value;
}

// A number written into a free-text field (an address: "工业大道1号 电话13800138000") is the
// shipper's or the site's; the driver must not get it. Its label goes with it.
const NUMBER_IN_TEXT =
  /(?:联系)?(?:电话|手机号?|座机|tel)?\s*[:：]?\s*(?<!\d)(?:\+?86[- ]?)?(?:1[3-9]\d(?:[- ]?\d){8}|0\d{2,3}-?\d{7,8})(?!\d)/gi;
const LOOSE_ENDS = /^[\s，,。；;、]+|[\s，,。；;、]+$/g;

function withoutNumbers(text: string): string {
  return text.replace(NUMBER_IN_TEXT, " ").replace(/\s+/g, " ").replace(LOOSE_ENDS, "");
}

function digits(text: string): string {
  return text.replace(/\D/g, "");
}

/** The driver's number, unless it is in truth the shipper's. */
function driverNumber(order: ConfirmationFields): string {
  const phone = (order.assignedDriver?.phone || order.driverPhone).trim();
  const shipper = digits(order.contactPhone);
  return shipper !== "" && digits(phone) === shipper ? "" : phone;
}

function weightText(weight: number | undefined): string {
  if (weight === undefined) return "";
  return Number.isInteger(weight) ? `${weight}吨` : `${weight.toFixed(1)}吨`;
}

function priceText(order: ConfirmationFields): string {
  const price = order.assignedDriver?.shipperPrice ?? order.shipperPrice;
  return price !== undefined && price > 0 ? shortMoney(price) : "";
}

export function transportConfirmationText(order: ConfirmationFields): string {
  const driver = order.assignedDriver;
  const fields: [string, string][] = [
    ["装货地址：", withoutNumbers(order.originAddress || order.origin)],
    ["卸货地址：", withoutNumbers(order.destAddress || order.dest)],
    ["装货时间：", withoutNumbers(order.loadingTime)],
    ["车型：", withoutNumbers(order.vehicleType)],
    ["车长：", withoutNumbers(order.vehicleLength)],
    ["货物：", withoutNumbers(order.cargoName)],
    ["重量：", weightText(order.weightTons)],
    ["运费：", priceText(order)],
    ["车牌号：", (driver?.plate ?? "").trim()],
    ["驾驶员电话：", driverNumber(order)],
  ];
  return [
    "运输信息确认",
    ...fields.map(([label, value]) => `${label}${unmasked(value)}`),
    "",
    ...TERMS,
  ].join("\n");
}
