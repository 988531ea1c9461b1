import { useState, type ReactNode } from "react";
import { errorMessage } from "../../core/apiError";
import { useRecordAction } from "../../core/screen/hooks";
import { bookShipment } from "./bookShipment";
import { feedbackBody, feedbackSubmitLabel } from "./cardTexts";
import { DEFAULT_FEEDBACK_RESULT, FEEDBACK_RESULTS, type FeedbackResult } from "./feedbackResult";
import { sendFeedback } from "./loadOldShipperCard";
import type { OldShipperCard } from "./oldShipperCard";

type FeedbackFormProps = {
  leadId: number;
  card: OldShipperCard;
  /** The card's error banner and success line, shown inside the form. */
  messages: ReactNode;
  setError: (text: string) => void;
  setSuccess: (text: string) => void;
  onSent: () => Promise<void>;
};

/** Records the outcome of the call; the choices stay in the form after sending. */
export function FeedbackForm({
  leadId,
  card,
  messages,
  setError,
  setSuccess,
  onSent,
}: FeedbackFormProps) {
  const [result, setResult] = useState<FeedbackResult>(DEFAULT_FEEDBACK_RESULT);
  const [dateTime, setDateTime] = useState("");
  const [note, setNote] = useState("");
  const feedback = useRecordAction(leadId);

  function submit() {
    setSuccess("");
    setError("");
    const outcome = feedbackBody(result, dateTime, note);
    if ("error" in outcome) {
      setError(outcome.error);
      return;
    }
    const { body } = outcome;
    // The reminder and the calendar file follow a feedback the backend took, whichever lead is
    // shown by then; the success line lands only on this lead's card.
    const send = async () => {
      await sendFeedback(leadId, body);
      return result === "booked" ? bookShipment(leadId, card, body.nextContactOn, note) : "";
    };
    void feedback.run("feedback", send, {
      done: (notice) => {
        if (notice !== "") setSuccess(notice);
      },
      failed: (failure) => setError(errorMessage(failure, "反馈失败")),
      refresh: onSent,
    });
  }

  return (
    <form
      className="feedback-form"
      aria-label="跟进反馈"
      onSubmit={(e) => {
        e.preventDefault();
        void submit();
      }}
    >
      <div className="feedback-results" role="group" aria-label="跟进结果">
        {FEEDBACK_RESULTS.map((choice) => (
          <button
            key={choice.key}
            type="button"
            aria-pressed={choice.key === result}
            className={choice.key === result ? "selected" : undefined}
            onClick={() => setResult(choice.key)}
          >
            {choice.text}
          </button>
        ))}
      </div>
      {result === "booked" && (
        <div className="feedback-when">
          <input
            type="datetime-local"
            step={60}
            aria-label="下次发货时间"
            value={dateTime}
            onChange={(e) => setDateTime(e.target.value)}
          />
          <p className="card-muted">到点前 30 分钟本机提醒，并下载日历文件方便导入系统日程。</p>
        </div>
      )}
      <textarea
        placeholder="备注，可空"
        rows={3}
        value={note}
        onChange={(e) => setNote(e.target.value)}
      />
      {messages}
      <button type="submit" className="primary" disabled={feedback.busy}>
        {feedback.isRunning("feedback") ? "提交中…" : feedbackSubmitLabel(card)}
      </button>
    </form>
  );
}
