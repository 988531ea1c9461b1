import { useState } from "react";
import { apiRequest } from "../../core/api";
import { errorMessage, toApiError } from "../../core/apiError";
import { Dialog } from "../../core/ui/Dialog";
import { uploadImage } from "../../core/upload";
import { asObject, asText } from "../../core/values";
import type { Order } from "../orderRecord";

type DealDialogProps = { order: Order; onClose: () => void; onDone: () => void };

export function DealDialog({ order, onClose, onDone }: DealDialogProps) {
  const [file, setFile] = useState<File | null>(null);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState("");

  async function submit(receipt: File) {
    setBusy(true);
    setError("");
    try {
      const uploaded = asObject(await uploadImage(receipt, "deal_receipt"));
      await apiRequest("POST", `/orders/${order.id}/deal/submit`, {
        body: { receiptUrl: asText(uploaded?.key), receiptFileName: asText(uploaded?.fileName) },
      });
      onDone();
    } catch (failure) {
      // The host's upload fails with its own "status:message" text.
      const error = typeof failure === "string" ? toApiError(failure) : failure;
      setError(errorMessage(error, "提交成交失败"));
      setBusy(false);
    }
  }

  return (
    <Dialog title="提交成交" onClose={onClose}>
      <p>上传收款凭证。提成由服务端按实收和比例计算，这里不填金额。</p>
      <label className="field">
        <span>收款凭证</span>
        <input
          type="file"
          accept="image/*"
          onChange={(e) => setFile(e.target.files?.[0] ?? null)}
        />
      </label>
      {error && <p className="error-line">{error}</p>}
      <div className="dialog-actions">
        <button
          type="button"
          className="primary"
          disabled={busy || !file}
          onClick={() => file && void submit(file)}
        >
          {busy ? "提交中…" : "提交"}
        </button>
      </div>
    </Dialog>
  );
}
