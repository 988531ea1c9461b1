// What the old-shipper card shows around its records.
import { formatMoney, formatTimestamp } from "../../core/time";
import type { CalendarEvent } from "../calendar/calendarFile";
import type { FeedbackResult } from "./feedbackResult";
import type { CardDeal, OldShipperCard } from "./oldShipperCard";

const MIN_PHONE_DIGITS = 7;

/** The digits to show and copy, or null while the number is withheld or too short. */
export function visiblePhoneDigits(
  card: Pick<OldShipperCard, "contactPhone" | "phoneVisible">,
): string | null {
  const digits = card.contactPhone.replace(/\D/g, "");
  return card.phoneVisible && digits.length >= MIN_PHONE_DIGITS ? digits : null;
}

export function withheldPhoneLine(card: Pick<OldShipperCard, "contactPhone">): string {
  return `${card.contactPhone || "****"} · 请先跟进上一条未反馈线索`;
}

export function dealSummaryLine(
  card: Pick<OldShipperCard, "dealHidden" | "dealCount" | "lastDealAt">,
): string {
  return card.dealHidden ? "该客户设置保密" : `成交 ${card.dealCount} 次 · 最近 ${card.lastDealAt}`;
}

export function feedbackNote(card: Pick<OldShipperCard, "feedback">): string | null {
  const { feedback } = card;
  return feedback ? `${feedback.resultLabel} ${feedback.note}。再跟进一次会重新计算 15 天。` : null;
}

export function showsFeedbackForm(card: OldShipperCard): boolean {
  return visiblePhoneDigits(card) !== null || card.feedback !== undefined;
}

export function feedbackSubmitLabel(card: Pick<OldShipperCard, "feedback">): string {
  return card.feedback ? "再次跟进" : "保存反馈";
}

export type FeedbackBody = { result: FeedbackResult; nextContactOn: string; note: string };

/** The feedback to send, or the refusal when a booked shipment has no date and time. */
export function feedbackBody(
  result: FeedbackResult,
  dateTimeInput: string,
  note: string,
): { body: FeedbackBody } | { error: string } {
  if (result !== "booked") return { body: { result, nextContactOn: "", note } };
  if (dateTimeInput.trim() === "") return { error: "约了下次发货时要填写日期和时间" };
  return { body: { result, nextContactOn: dateTimeInput.replace("T", " "), note } };
}

export function feedbackNotice(notificationsAllowed: boolean): string {
  return notificationsAllowed
    ? "已提交，到点前 30 分钟本机提醒；日历文件已下载"
    : "已提交。请允许通知后，到点前才会本机提醒";
}

/** The calendar event of an agreed shipment: the trimmed note describes it when there is one. */
export function bookedShipmentEvent(
  card: Pick<OldShipperCard, "name">,
  at: string,
  note: string,
): CalendarEvent {
  const description = note.trim();
  return { title: `约定发货 · ${card.name}`, at, ...(description ? { description } : {}) };
}

/** A deal's time, price and profit: under each deal and as the chart group's tooltip. */
export function dealFiguresLine(deal: Pick<CardDeal, "at" | "dealPrice" | "profit">): string {
  return `${formatTimestamp(deal.at)} · 成交价 ${formatMoney(deal.dealPrice)} · 盈利 ${formatMoney(deal.profit)}`;
}
