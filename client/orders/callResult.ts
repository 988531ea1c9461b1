// Correction reasons and the one-click outcomes of a call with the shipper.
import { hoursFromNow, tomorrowNineAm } from "../core/time";

export type CorrectionReason = { code: string; label: string };

export const CORRECTION_REASONS: readonly CorrectionReason[] = [
  { code: "phone_unreachable", label: "电话打不通" },
  { code: "empty_number", label: "空号" },
  { code: "wrong_info", label: "错误信息" },
  { code: "shipper_found_truck", label: "货主已经找到车了" },
  { code: "from_info_dept", label: "该信息来源信息部" },
  { code: "other", label: "其他" },
];

export const DEFAULT_CORRECTION_REASON = "phone_unreachable";

/** The reason the correction select starts at: the one handed over when listed, else the default. */
export function startingReason(initial: string): string {
  return CORRECTION_REASONS.some((reason) => reason.code === initial)
    ? initial
    : DEFAULT_CORRECTION_REASON;
}

export type CallMode = "menu" | "schedule" | "invalid";

/** When to call again: in some hours, or tomorrow at 09:00 Shanghai time. */
export type NextContact = { hours: number } | "tomorrow";

export type CallOutcome =
  | { kind: "save"; followUp: string | undefined; next: NextContact; doneLabel: string }
  | { kind: "mode"; mode: CallMode }
  | { kind: "find" }
  | { kind: "invalid"; reason: string };

export type CallOption = { key: string; label: string; bad: boolean; outcome: CallOutcome };

export const CALL_OPTIONS: Readonly<Record<CallMode, readonly CallOption[]>> = {
  menu: [
    {
      key: "quoted",
      label: "已报价，待回复",
      bad: false,
      outcome: {
        kind: "save",
        followUp: "已报价，待货主回复",
        next: { hours: 2 },
        doneLabel: "已记下报价，2小时后再联系",
      },
    },
    {
      key: "schedule",
      label: "约定再联系",
      bad: false,
      outcome: { kind: "mode", mode: "schedule" },
    },
    { key: "find", label: "去找车", bad: false, outcome: { kind: "find" } },
    {
      key: "bad",
      label: "空号 / 打不通 / 信息部",
      bad: true,
      outcome: { kind: "mode", mode: "invalid" },
    },
  ],
  schedule: [
    {
      key: "plus2",
      label: "+2小时",
      bad: false,
      outcome: {
        kind: "save",
        followUp: undefined,
        next: { hours: 2 },
        doneLabel: "下次联系约 2 小时后",
      },
    },
    {
      key: "plus4",
      label: "+4小时",
      bad: false,
      outcome: {
        kind: "save",
        followUp: undefined,
        next: { hours: 4 },
        doneLabel: "下次联系约 4 小时后",
      },
    },
    {
      key: "tomorrow",
      label: "明天9点",
      bad: false,
      outcome: {
        kind: "save",
        followUp: undefined,
        next: "tomorrow",
        doneLabel: "下次联系设为明天 9:00",
      },
    },
  ],
  invalid: [
    {
      key: "phone_unreachable",
      label: "电话打不通",
      bad: true,
      outcome: { kind: "invalid", reason: "phone_unreachable" },
    },
    {
      key: "empty_number",
      label: "空号",
      bad: true,
      outcome: { kind: "invalid", reason: "empty_number" },
    },
    {
      key: "from_info_dept",
      label: "该信息来源信息部",
      bad: true,
      outcome: { kind: "invalid", reason: "from_info_dept" },
    },
  ],
};

export const CALL_PROMPTS: Readonly<Record<CallMode, string>> = {
  menu: "记下这通电话的结果",
  schedule: "选下次联系时间",
  invalid: "选纠错原因，下一步再提交审核",
};

/** YYYY-MM-DD HH:MM:SS in Shanghai, as POST /orders/{id}/contacted expects it. */
export function nextContactAt(next: NextContact): string {
  return next === "tomorrow" ? tomorrowNineAm() : hoursFromNow(next.hours);
}

export function callHeading(order: { contactName: string; shipperName: string }): string {
  return order.contactName || order.shipperName || "货主";
}
