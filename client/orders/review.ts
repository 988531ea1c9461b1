// A deal or correction waiting for a manager's decision.
import { formatTimestamp } from "../core/time";
import { asNumber, asObject, asObjectList, asText } from "../core/values";
import { joinTexts } from "./joinTexts";

export type ReviewType = "deal" | "invalid_source" | string;

export type Review = {
  id: number;
  orderNo: string;
  statusLabel: string;
  reviewType: ReviewType;
  employeeName: string;
  shipperName: string;
  summary: string;
  statusUpdatedAt: string;
  invalidReasonLabel: string;
  invalidRemark: string;
};

/** The pending queue (`items` of GET /reviews/pending) in the backend's order. */
export function readReviews(response: unknown): Review[] {
  return asObjectList(asObject(response)?.items)
    .map((json) => ({
      id: asNumber(json.id),
      orderNo: asText(json.orderNo),
      statusLabel: asText(json.statusLabel),
      reviewType: asText(json.reviewType) || "invalid_source",
      employeeName: asText(json.employeeName),
      shipperName: asText(json.shipperName),
      summary: asText(json.summary),
      statusUpdatedAt: asText(json.statusUpdatedAt),
      invalidReasonLabel: asText(json.invalidReasonLabel),
      invalidRemark: asText(json.invalidRemark),
    }))
    .filter((review) => review.id > 0);
}

export function reviewKindLabel(review: Pick<Review, "reviewType">): string {
  return review.reviewType === "deal" ? "成交审批" : "纠错审批";
}

/** Who asked and for which shipper, on the review's list row. */
export function reviewPartyLine(review: Pick<Review, "employeeName" | "shipperName">): string {
  return joinTexts([review.employeeName, review.shipperName], " · ");
}

export function reviewTitle(review: Pick<Review, "orderNo" | "id">): string {
  return review.orderNo || `审批 #${review.id}`;
}

/** The detail's label and value pairs; empty values read "—". */
export function reviewPairs(review: Review): [string, string][] {
  const pairs: [string, string][] = [
    ["员工", review.employeeName],
    ["货主", review.shipperName],
    ["状态", review.statusLabel],
    ["说明", review.summary || review.invalidReasonLabel],
    ["补充", review.invalidRemark],
    ["时间", formatTimestamp(review.statusUpdatedAt)],
  ];
  return pairs.map(([label, value]) => [label, value || "—"]);
}

export function approveBody(review: Pick<Review, "reviewType">): { type: string } {
  return { type: review.reviewType };
}

/** Undefined while the reason is blank: a rejection must say why. */
export function rejectBody(
  review: Pick<Review, "reviewType">,
  reason: string,
): { type: string; reason: string } | undefined {
  return reason.trim() === "" ? undefined : { type: review.reviewType, reason };
}
