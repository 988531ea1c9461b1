import { useState } from "react";
import { apiRequest } from "../../core/api";
import { errorMessage } from "../../core/apiError";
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
  onDone: () => void;
  onNotice: (text: string, tone?: BannerTone) => void;
};

export function ReviewDetail({ review, onDone, onNotice }: ReviewDetailProps) {
  const [reason, setReason] = useState("");
  const [busy, setBusy] = useState(false);
  const rejection = rejectBody(review, reason);

  async function decide(path: string, body: object, doneText: string) {
    setBusy(true);
    try {
      await apiRequest("POST", `/reviews/${review.id}/${path}`, { body });
      onNotice(doneText, "ok");
      onDone();
    } catch (failure) {
      onNotice(errorMessage(failure, "审批失败"), "bad");
    } finally {
      setBusy(false);
    }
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
          disabled={busy}
          onClick={() => void decide("approve", approveBody(review), "已通过")}
        >
          通过
        </button>
        <button
          type="button"
          className="bad"
          disabled={busy || !rejection}
          onClick={() => rejection && void decide("reject", rejection, "已驳回")}
        >
          驳回
        </button>
      </div>
    </article>
  );
}
