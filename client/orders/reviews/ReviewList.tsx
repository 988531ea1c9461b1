import { EmptyText } from "../../core/ui/EmptyText";
import { reviewPartyLine, reviewTitle, type Review } from "../review";

type ReviewListProps = {
  reviews: Review[];
  loading: boolean;
  selectedId: number | null;
  onSelect: (id: number) => void;
};

export function ReviewList({ reviews, loading, selectedId, onSelect }: ReviewListProps) {
  if (reviews.length === 0) return <EmptyText>{loading ? "正在加载" : "没有待审批"}</EmptyText>;
  return (
    <ul className="order-cards">
      {reviews.map((review) => (
        <li key={review.id}>
          <button
            type="button"
            className={
              review.id === selectedId
                ? "order-card review-card selected"
                : "order-card review-card"
            }
            aria-current={review.id === selectedId ? "true" : undefined}
            onClick={() => onSelect(review.id)}
          >
            <span className="order-card-head">
              <span className="order-card-title">{reviewTitle(review)}</span>
              <span className="tag">{review.reviewType === "deal" ? "成交" : "纠错"}</span>
            </span>
            <span className="order-card-line">{reviewPartyLine(review)}</span>
            <span className="order-card-line muted">
              {review.summary || review.invalidReasonLabel}
            </span>
          </button>
        </li>
      ))}
    </ul>
  );
}
