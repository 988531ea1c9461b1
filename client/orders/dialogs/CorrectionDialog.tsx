import { useState } from "react";
import { apiRequest } from "../../core/api";
import { errorMessage } from "../../core/apiError";
import { Dialog } from "../../core/ui/Dialog";
import { CORRECTION_REASONS, DEFAULT_CORRECTION_REASON } from "../callResult";
import type { Order } from "../orderRecord";

type CorrectionDialogProps = {
  order: Order;
  initialReason: string;
  onClose: () => void;
  onDone: () => void;
};

export function CorrectionDialog({ order, initialReason, onClose, onDone }: CorrectionDialogProps) {
  const [reason, setReason] = useState(initialReason || DEFAULT_CORRECTION_REASON);
  const [remark, setRemark] = useState("");
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState("");

  async function send(path: string, body: object, fallback: string) {
    setBusy(true);
    setError("");
    try {
      await apiRequest("POST", `/orders/${order.id}${path}`, { body });
      onDone();
    } catch (failure) {
      setError(errorMessage(failure, fallback));
      setBusy(false);
    }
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
            disabled={busy}
            onClick={() => void send("/invalid-source/cancel", {}, "操作失败")}
          >
            撤回纠错
          </button>
        )}
        <button
          type="button"
          className="bad"
          disabled={busy}
          onClick={() =>
            void send("/invalid-source", { reason, remark: remark.trim() }, "提交失败")
          }
        >
          {busy ? "提交中…" : "提交"}
        </button>
      </div>
    </Dialog>
  );
}
