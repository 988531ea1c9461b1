import { useState } from "react";
import { apiRequest } from "../../core/api";
import { errorMessage } from "../../core/apiError";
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
  onDone: (label: string) => void;
  onFind: () => void;
  onInvalid: (reason: string) => void;
};

export function CallResultDialog({
  order,
  onClose,
  onDone,
  onFind,
  onInvalid,
}: CallResultDialogProps) {
  const [mode, setMode] = useState<CallMode>("menu");
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState("");

  async function save(followUp: string | undefined, next: NextContact, doneLabel: string) {
    setBusy(true);
    setError("");
    try {
      if (followUp) {
        await apiRequest("POST", `/orders/${order.id}/follow-up`, {
          body: { content: followUp, followType: "note" },
        });
      }
      await apiRequest("POST", `/orders/${order.id}/contacted`, {
        body: { nextContactAt: nextContactAt(next) },
      });
      onDone(doneLabel);
    } catch (failure) {
      setError(errorMessage(failure, "保存失败"));
      setBusy(false);
    }
  }

  function choose(option: CallOption) {
    const outcome = option.outcome;
    if (outcome.kind === "save") void save(outcome.followUp, outcome.next, outcome.doneLabel);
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
            {option.label}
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
