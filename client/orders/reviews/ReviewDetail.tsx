import { useState } from "react";
import { apiRequest } from "../../core/api";
import { errorMessage } from "../../core/apiError";
import { useRecordAction } from "../../core/screen/hooks";
import type { BannerTone } from "../../core/ui/Banner";
import {
  approveBody,
  rejectBody,
  reviewKindLabel,
  reviewPairs,
  reviewTitle,
  type Review,
} from "../review";

type ReviewDetailProps = {
  review: Review;
  /** The decision was taken while this review is still shown. */
  onDone: () => void;
  /** Re-reads the list shown now, after a decision even once another review is shown. */
  onChanged: () => Promise<void>;
  onNotice: (text: string, tone?: BannerTone) => void;
};

// The page keys the detail by the review's id: a reason typed for one review never reaches another.
export function ReviewDetail({ review, onDone, onChanged, onNotice }: ReviewDetailProps) {
  const [reason, setReason] = useState("");
  const decision = useRecordAction(review.id);
  const rejection = rejectBody(review, reason);

  function decide(path: "approve" | "reject", body: object, doneText: string) {
    void decision.run(path, () => apiRequest("POST", `/reviews/${review.id}/${path}`, { body }), {
      done: () => {
        onNotice(doneText, "ok");
        onDone();
      },
      failed: (failure) => onNotice(errorMessage(failure, "审批失败"), "bad"),
      refresh: onChanged,
    });
  }

  return (
    <article className="order-detail review-detail">
      <div className="detail-kicker">{reviewKindLabel(review)}</div>
      <h2 className="detail-title">{reviewTitle(review)}</h2>
      <dl className="facts">
        {reviewPairs(review).map(([label, value]) => (
          <div key={label} className="fact">
            <dt>{label}</dt>
            <dd>{value}</dd>
          </div>
        ))}
      </dl>
      <label className="field">
        <span>驳回原因</span>
        <textarea
          placeholder="驳回时必填"
          value={reason}
          onChange={(e) => setReason(e.target.value)}
          rows={3}
        />
      </label>
      <div className="action-bar">
        <button
          type="button"
          className="primary"
          disabled={decision.busy}
          onClick={() => decide("approve", approveBody(review), "已通过")}
        >
          {decision.isRunning("approve") ? "提交中…" : "通过"}
        </button>
        <button
          type="button"
          className="bad"
          disabled={decision.busy || !rejection}
          onClick={() => rejection && decide("reject", rejection, "已驳回")}
        >
          {decision.isRunning("reject") ? "提交中…" : "驳回"}
        </button>
      </div>
    </article>
  );
}
