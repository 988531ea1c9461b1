import type { Action } from "../../core/screen/hooks";
import { EmptyText } from "../../core/ui/EmptyText";
import type { Review } from "../../orders/review";
import { rowKeys } from "../rowKeys";
import { canReject, reviewExplanation } from "./team";

type ReviewsTabProps = {
  reviews: readonly Review[];
  reasons: Record<number, string>;
  onReason: (reviewId: number, reason: string) => void;
  action: Pick<Action, "busy" | "isRunning">;
  onApprove: (review: Review) => void;
  onReject: (review: Review) => void;
  openReviews: () => void;
};

export function ReviewsTab(props: ReviewsTabProps) {
  const { reviews, reasons, onReason, action, onApprove, onReject, openReviews } = props;
  const keys = rowKeys(reviews.map((review) => review.id));
  return (
    <>
      {reviews.length === 0 && <EmptyText>没有待审批</EmptyText>}
      {reviews.map((review, i) => {
        const reason = reasons[review.id] ?? "";
        return (
          <section key={keys[i]} className="surface-card team-block">
            <header className="team-block-head">
              <h3 className="card-title">{review.orderNo}</h3>
              <span className="todo-tag warn">
                {review.reviewType === "deal" ? "成交" : "纠错"}
              </span>
            </header>
            <p className="wb-line">
              {review.employeeName} · {reviewExplanation(review)}
            </p>
            <div className="team-actions">
              <button
                type="button"
                className="primary"
                disabled={action.busy}
                onClick={() => onApprove(review)}
              >
                {action.isRunning(`approve-${review.id}`) ? "提交中…" : "通过"}
              </button>
              <input
                className="team-reason"
                placeholder="驳回原因"
                value={reason}
                onChange={(e) => onReason(review.id, e.target.value)}
              />
              <button
                type="button"
                className="wb-danger"
                disabled={action.busy || !canReject(reason)}
                onClick={() => onReject(review)}
              >
                {action.isRunning(`reject-${review.id}`) ? "提交中…" : "驳回"}
              </button>
            </div>
          </section>
        );
      })}
      <button type="button" className="team-open-orders" onClick={openReviews}>
        去订单里看原单
      </button>
    </>
  );
}
