// Pending reviews shown on the board as to-dos of the review lane.
import type { Review } from "../../orders/review";
import type { TodoItem } from "./todoItem";

export function reviewAsTodo(
  review: Pick<Review, "id" | "orderNo" | "reviewType" | "employeeName" | "summary">,
): TodoItem {
  return {
    id: `review-${review.id}`,
    lane: "review",
    channel: "",
    refId: review.id,
    tag: review.reviewType === "deal" ? "成交" : "纠错",
    title: review.orderNo || `#${review.id}`,
    detail: `${review.employeeName} · ${review.summary}`,
    whenText: "",
  };
}
