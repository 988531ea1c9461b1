import { useCallback, useEffect, useRef, useState } from "react";
import { apiRequest } from "../../core/api";
import { useLatestLoad } from "../../core/screen/hooks";
import { LAYER_RANK } from "../../core/ui/modalLayer";
import { useModalLayer } from "../../core/ui/useModalLayer";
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
  const { start } = useLatestLoad();

  const move = useCallback((next: (current: WarningState) => WarningState) => {
    stateRef.current = next(stateRef.current);
    setState(stateRef.current);
  }, []);

  // Only the latest check lands; a failure hides the warning silently.
  const check = useCallback(() => {
    const land = (due: ReclaimDue | undefined) => {
      move((current) => afterCheck(current, due));
      setChecked(true);
    };
    return start(() => apiRequest("GET", "/leads/reclaim-due"), {
      done: (answer) => land(readReclaimDue(answer)),
      failed: () => land(undefined),
    });
  }, [move, start]);

  useEffect(() => {
    void check();
    const stop = listenWindowVisibility((visible) => {
      if (!visible) move(afterWindowHidden);
      else if (checksOnWindowShown(stateRef.current)) void check();
    });
    // A host double that does not deliver events may hand back no way to stop listening.
    return () => stop?.();
  }, [check, move]);

  const showing = state.kind === "showing";
  useEffect(() => {
    // Until the first check answers, the shell keeps the popups after this one waiting.
    if (checked) onVisibleChange(showing);
  }, [checked, showing, onVisibleChange]);

  const backdropRef = useRef<HTMLDivElement>(null);
  useModalLayer(backdropRef, LAYER_RANK.leadWarning, { shown: showing });

  if (state.kind !== "showing") return null;
  const { due } = state;
  const dismiss = () => {
    dismissWarning();
    move(() => ({ kind: "dismissed" }));
  };
  return (
    <div ref={backdropRef} className="dialog-backdrop lead-warning-backdrop">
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
