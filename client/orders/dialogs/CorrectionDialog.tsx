import { useState } from "react";
import { apiRequest } from "../../core/api";
import { errorMessage } from "../../core/apiError";
import { useRecordAction } from "../../core/screen/hooks";
import { Dialog } from "../../core/ui/Dialog";
import { CORRECTION_REASONS, startingReason } from "../callResult";
import type { Order } from "../orderRecord";

type CorrectionDialogProps = {
  order: Order;
  initialReason: string;
  onClose: () => void;
  /** Closes the dialog after a success, while it is still shown. */
  onDone: () => void;
  /** Re-reads what the page shows now, after a success even once the dialog has gone. */
  onChanged: () => Promise<void>;
};

export function CorrectionDialog(props: CorrectionDialogProps) {
  const { order, initialReason, onClose, onDone, onChanged } = props;
  const [reason, setReason] = useState(() => startingReason(initialReason));
  const [remark, setRemark] = useState("");
  const [error, setError] = useState("");
  const correction = useRecordAction(order.id);

  function send(tag: string, path: string, body: object, fallback: string) {
    setError("");
    void correction.run(tag, () => apiRequest("POST", `/orders/${order.id}${path}`, { body }), {
      done: onDone,
      failed: (failure) => setError(errorMessage(failure, fallback)),
      refresh: onChanged,
    });
  }

  return (
    <Dialog title="提交纠错" onClose={onClose}>
      <label className="field">
        <span>原因</span>
        <select value={reason} onChange={(e) => setReason(e.target.value)}>
          {CORRECTION_REASONS.map((r) => (
            <option key={r.code} value={r.code}>
              {r.label}
            </option>
          ))}
        </select>
      </label>
      <label className="field">
        <span>补充</span>
        <textarea rows={3} value={remark} onChange={(e) => setRemark(e.target.value)} />
      </label>
      {error && <p className="error-line">{error}</p>}
      <div className="dialog-actions">
        {order.invalidReasonLabel && (
          <button
            type="button"
            disabled={correction.busy}
            onClick={() => send("withdraw", "/invalid-source/cancel", {}, "操作失败")}
          >
            撤回纠错
          </button>
        )}
        <button
          type="button"
          className="bad"
          disabled={correction.busy}
          onClick={() =>
            send("submit", "/invalid-source", { reason, remark: remark.trim() }, "提交失败")
          }
        >
          {correction.isRunning("submit") ? "提交中…" : "提交"}
        </button>
      </div>
    </Dialog>
  );
}
