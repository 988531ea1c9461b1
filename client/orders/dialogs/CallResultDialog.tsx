import { useState } from "react";
import { apiRequest } from "../../core/api";
import { errorMessage } from "../../core/apiError";
import { useRecordAction } from "../../core/screen/hooks";
import { Dialog } from "../../core/ui/Dialog";
import {
  CALL_OPTIONS,
  CALL_PROMPTS,
  callHeading,
  nextContactAt,
  type CallMode,
  type CallOption,
  type NextContact,
} from "../callResult";
import type { Order } from "../orderRecord";

type CallResultDialogProps = {
  order: Order;
  onClose: () => void;
  /** The done label, while the dialog is still shown. */
  onDone: (label: string) => void;
  /** Re-reads what the page shows now, after a save even once the dialog has gone. */
  onChanged: () => Promise<void>;
  onFind: () => void;
  onInvalid: (reason: string) => void;
};

async function saveCall(orderId: number, followUp: string | undefined, next: NextContact) {
  if (followUp) {
    await apiRequest("POST", `/orders/${orderId}/follow-up`, {
      body: { content: followUp, followType: "note" },
    });
  }
  await apiRequest("POST", `/orders/${orderId}/contacted`, {
    body: { nextContactAt: nextContactAt(next) },
  });
}

export function CallResultDialog(props: CallResultDialogProps) {
  const { order, onClose, onDone, onChanged, onFind, onInvalid } = props;
  const [mode, setMode] = useState<CallMode>("menu");
  const [error, setError] = useState("");
  const call = useRecordAction(order.id);
  const busy = call.busy;

  function save(tag: string, followUp: string | undefined, next: NextContact, doneLabel: string) {
    setError("");
    void call.run(tag, () => saveCall(order.id, followUp, next), {
      done: () => onDone(doneLabel),
      failed: (failure) => setError(errorMessage(failure, "保存失败")),
      refresh: onChanged,
    });
  }

  function choose(option: CallOption) {
    const outcome = option.outcome;
    if (outcome.kind === "save")
      save(option.key, outcome.followUp, outcome.next, outcome.doneLabel);
    else if (outcome.kind === "mode") setMode(outcome.mode);
    else if (outcome.kind === "find") onFind();
    else onInvalid(outcome.reason);
  }

  return (
    <Dialog title="联系结果" onClose={() => !busy && onClose()}>
      <h3 className="card-title">{callHeading(order)}</h3>
      <p className="muted">{CALL_PROMPTS[mode]}</p>
      <div className="option-list">
        {CALL_OPTIONS[mode].map((option) => (
          <button
            key={option.key}
            type="button"
            className={option.bad ? "bad" : ""}
            disabled={busy}
            onClick={() => choose(option)}
          >
            {call.isRunning(option.key) ? "保存中…" : option.label}
          </button>
        ))}
      </div>
      {error && <p className="error-line">{error}</p>}
      <div className="dialog-actions">
        <button
          type="button"
          className="quiet"
          disabled={busy}
          onClick={() => (mode === "menu" ? onClose() : setMode("menu"))}
        >
          {mode === "menu" ? "稍后" : "返回"}
        </button>
      </div>
    </Dialog>
  );
}
