// Outcomes of a call to an old shipper, in the order the feedback form offers them.

export type FeedbackResult = "booked" | "idle" | "has_cargo" | "no_answer" | "invalid";

export const FEEDBACK_RESULTS: readonly { key: FeedbackResult; text: string }[] = [
  { key: "booked", text: "约了下次发货" },
  { key: "idle", text: "这阵不发" },
  { key: "has_cargo", text: "这票有货要做" },
  { key: "no_answer", text: "打不通" },
  { key: "invalid", text: "空号或不是货主" },
];

export const DEFAULT_FEEDBACK_RESULT: FeedbackResult = "booked";

/** The result's text; a key the client does not know is shown unchanged. */
export function feedbackResultText(key: string): string {
  return FEEDBACK_RESULTS.find((result) => result.key === key)?.text ?? key;
}
