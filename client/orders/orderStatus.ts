// Status codes of an order that the client acts on.
export const ORDER_PENDING_ACCEPT = "order_pending_accept";
export const ORDER_FOLLOWING = "order_following";
export const ORDER_DEAL_PENDING_REVIEW = "order_deal_pending_review";
export const ORDER_INVALID_SOURCE_PENDING_REVIEW = "order_invalid_source_pending_review";
export const ORDER_COMPLETED = "order_completed";
export const ORDER_CANCELLED = "order_cancelled";
export const ORDER_INVALID_SOURCE = "order_invalid_source";
export const ORDER_TIMEOUT_REASSIGNED = "order_timeout_reassigned";

const ENDED_STATUSES: readonly string[] = [
  ORDER_COMPLETED,
  ORDER_CANCELLED,
  ORDER_INVALID_SOURCE,
  ORDER_TIMEOUT_REASSIGNED,
];

/** Ended orders can only be viewed. */
export function isEndedStatus(status: string): boolean {
  return ENDED_STATUSES.includes(status);
}
