import { useCallback, useEffect, useRef, useState } from "react";
import { apiRequest } from "../../core/api";
import { listenWindowVisibility } from "../../core/windowVisibility";
import { oldShipperChannelOf } from "./leadChannel";
import {
  RECLAIM_WARNING_TITLE,
  readReclaimDue,
  reclaimWarningRows,
  reclaimWarningText,
  type ReclaimDue,
} from "./reclaimWarning";
import {
  HIDDEN,
  afterCheck,
  afterWindowHidden,
  checksOnWindowShown,
  type WarningState,
} from "./reclaimWarningState";
import { dismissWarning, warningDismissed } from "./warningDismissal";
import "./leads.css";

async function checkReclaimDue(): Promise<ReclaimDue | undefined> {
  try {
    return readReclaimDue(await apiRequest("GET", "/leads/reclaim-due"));
  } catch {
    return undefined;
  }
}

export type LeadReturnWarningProps = {
  onVisibleChange: (visible: boolean) => void;
  onOpen: (channel: string) => void;
};

/**
 * Fed-back leads about to return to the pool. Checked when mounted and each time the window
 * is shown again; it has no close button and ignores Escape and presses outside it.
 */
export function LeadReturnWarning({ onVisibleChange, onOpen }: LeadReturnWarningProps) {
  const [state, setState] = useState<WarningState>(() =>
    warningDismissed() ? { kind: "dismissed" } : HIDDEN,
  );
  const [checked, setChecked] = useState(false);
  const stateRef = useRef(state);
  const latestCheck = useRef(0);

  const move = useCallback((next: (current: WarningState) => WarningState) => {
    stateRef.current = next(stateRef.current);
    setState(stateRef.current);
  }, []);

  const check = useCallback(async () => {
    const mine = ++latestCheck.current;
    const due = await checkReclaimDue();
    if (mine !== latestCheck.current) return;
    move((current) => afterCheck(current, due));
    setChecked(true);
  }, [move]);

  useEffect(() => {
    void check();
    const stop = listenWindowVisibility((visible) => {
      if (!visible) move(afterWindowHidden);
      else if (checksOnWindowShown(stateRef.current)) void check();
    });
    return () => {
      // A host double that does not deliver events may hand back no way to stop listening.
      stop?.();
      latestCheck.current += 1;
    };
  }, [check, move]);

  const showing = state.kind === "showing";
  useEffect(() => {
    // Until the first check answers, the shell keeps the popups after this one waiting.
    if (checked) onVisibleChange(showing);
  }, [checked, showing, onVisibleChange]);

  if (state.kind !== "showing") return null;
  const { due } = state;
  const dismiss = () => {
    dismissWarning();
    move(() => ({ kind: "dismissed" }));
  };
  return (
    <div className="dialog-backdrop lead-warning-backdrop">
      <section
        className="dialog lead-warning"
        role="alertdialog"
        aria-modal="true"
        aria-label={RECLAIM_WARNING_TITLE}
      >
        <header className="dialog-header">
          <h2 className="card-title">{RECLAIM_WARNING_TITLE}</h2>
        </header>
        <div className="dialog-body lead-warning-body">
          <p>{reclaimWarningText(due.count)}</p>
          <ul className="lead-warning-rows">
            {reclaimWarningRows(due).map((row, i) => (
              <li key={i}>
                <strong>{row.name}</strong>
                {row.line !== "" && <span>{row.line}</span>}
              </li>
            ))}
          </ul>
          <div className="lead-warning-actions">
            <button type="button" onClick={dismiss}>
              稍后
            </button>
            <button
              type="button"
              className="primary"
              onClick={() => {
                dismiss();
                onOpen(oldShipperChannelOf(due.items[0]?.channel ?? ""));
              }}
            >
              去跟进
            </button>
          </div>
        </div>
      </section>
    </div>
  );
}
