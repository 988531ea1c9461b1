import { useEffect, useState } from "react";
import { errorMessage } from "../../core/apiError";
import { useLatestLoad, useRecordAction } from "../../core/screen/hooks";
import { Banner } from "../../core/ui/Banner";
import { Dialog } from "../../core/ui/Dialog";
import {
  handOverNotice,
  handOverPair,
  readMovedCount,
  type Colleague,
  type HandOverLists,
} from "../colleague";
import { postWithDevice } from "../contactApi";
import { rowKeys } from "../rowKeys";
import { activeColleagues, leftColleagues } from "./colleagueLists";
import "./transfer.css";

type HandOverDialogProps = {
  onClose: () => void;
  /** The success text, while the dialog is still open. */
  onHandedOver: (notice: string) => void;
  /** Re-reads the list shown now, after a success even once the dialog has gone. */
  onListChanged: () => void;
};

export function HandOverDialog({ onClose, onHandedOver, onListChanged }: HandOverDialogProps) {
  const [lists, setLists] = useState<HandOverLists | null>(null);
  const [fromId, setFromId] = useState<number | null>(null);
  const [toId, setToId] = useState<number | null>(null);
  const [error, setError] = useState("");
  const { start } = useLatestLoad();
  const handOver = useRecordAction("handOver");
  const pair = handOverPair(lists, fromId, toId);

  // Both lists show only once both have arrived; either failing shows neither.
  useEffect(() => {
    void start(() => Promise.all([leftColleagues(), activeColleagues()]), {
      done: ([left, active]) => setLists({ left, active }),
      failed: (failure) => setError(errorMessage(failure, "加载同事失败")),
    });
  }, [start]);

  function send() {
    if (!pair) return;
    const { from, to } = pair;
    setError("");
    void handOver.run(
      "handOver",
      () =>
        postWithDevice("/contacts/transfer-all", { fromEmployeeId: from.id, toEmployeeId: to.id }),
      {
        done: (answer) => onHandedOver(handOverNotice(from.name, readMovedCount(answer), to.name)),
        failed: (failure) => setError(errorMessage(failure, "交接失败")),
        refresh: onListChanged,
      },
    );
  }

  return (
    <Dialog title="离职交接" onClose={onClose}>
      <p className="muted">把一位同事名下的货主和司机，一次划给另一位在职同事。</p>
      {error && <Banner tone="bad">{error}</Banner>}
      {lists && (
        <div className="hand-over-pickers">
          <ColleaguePicker
            title="交出"
            colleagues={lists.left}
            chosenId={fromId}
            onChoose={setFromId}
          />
          <ColleaguePicker
            title="接手"
            colleagues={lists.active}
            chosenId={toId}
            onChoose={setToId}
          />
        </div>
      )}
      <div className="contact-actions">
        <button
          type="button"
          className="primary"
          disabled={pair === null || handOver.busy}
          onClick={send}
        >
          {handOver.isRunning("handOver") ? "划转中…" : "确认交接"}
        </button>
      </div>
    </Dialog>
  );
}

type ColleaguePickerProps = {
  title: string;
  colleagues: readonly Colleague[];
  chosenId: number | null;
  onChoose: (id: number) => void;
};

function ColleaguePicker({ title, colleagues, chosenId, onChoose }: ColleaguePickerProps) {
  const keys = rowKeys(colleagues, (colleague) => colleague.id);
  return (
    <fieldset className="colleague-picker">
      <legend>{title}</legend>
      {colleagues.length === 0 && <p className="muted">没有可选同事</p>}
      {colleagues.map((colleague, index) => (
        <button
          key={keys[index]}
          type="button"
          className={colleague.id === chosenId ? "chip selected" : "chip"}
          aria-pressed={colleague.id === chosenId}
          onClick={() => onChoose(colleague.id)}
        >
          {colleague.name}
        </button>
      ))}
    </fieldset>
  );
}
