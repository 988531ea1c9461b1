import { useState } from "react";
import { apiRequest } from "../../core/api";
import { errorMessage, toApiError } from "../../core/apiError";
import { useRecordAction } from "../../core/screen/hooks";
import { Dialog } from "../../core/ui/Dialog";
import { uploadImage } from "../../core/upload";
import { asObject, asText } from "../../core/values";
import type { Order } from "../orderRecord";

type DealDialogProps = {
  order: Order;
  onClose: () => void;
  /** Closes the dialog after a success, while it is still shown. */
  onDone: () => void;
  /** Re-reads what the page shows now, after a success even once the dialog has gone. */
  onChanged: () => Promise<void>;
};

async function submitDeal(orderId: number, receipt: File): Promise<void> {
  const uploaded = asObject(await uploadImage(receipt, "deal_receipt"));
  await apiRequest("POST", `/orders/${orderId}/deal/submit`, {
    body: { receiptUrl: asText(uploaded?.key), receiptFileName: asText(uploaded?.fileName) },
  });
}

export function DealDialog({ order, onClose, onDone, onChanged }: DealDialogProps) {
  const [file, setFile] = useState<File | null>(null);
  const [error, setError] = useState("");
  const deal = useRecordAction(order.id);

  function submit(receipt: File) {
    setError("");
    void deal.run("submit", () => submitDeal(order.id, receipt), {
      done: onDone,
      // The host's upload fails with its own "status:message" text.
      failed: (failure) =>
        setError(
          errorMessage(typeof failure === "string" ? toApiError(failure) : failure, "提交成交失败"),
        ),
      refresh: onChanged,
    });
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
          disabled={deal.busy || !file}
          onClick={() => file && submit(file)}
        >
          {deal.isRunning("submit") ? "提交中…" : "提交"}
        </button>
      </div>
    </Dialog>
  );
}
