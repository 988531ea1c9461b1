import { useEffect, useState } from "react";
import { errorMessage } from "../../core/apiError";
import { Banner } from "../../core/ui/Banner";
import { Dialog } from "../../core/ui/Dialog";
import { canHandOver, handOverNotice, readMovedCount, type Colleague } from "../colleague";
import { postWithDevice } from "../contactApi";
import { activeColleagues, leftColleagues } from "./colleagueLists";
import "./transfer.css";

type HandOverDialogProps = { onClose: () => void; onHandedOver: (notice: string) => void };

type Lists = { left: Colleague[]; active: Colleague[] };

export function HandOverDialog({ onClose, onHandedOver }: HandOverDialogProps) {
  const [lists, setLists] = useState<Lists | null>(null);
  const [from, setFrom] = useState<Colleague | null>(null);
  const [to, setTo] = useState<Colleague | null>(null);
  const [error, setError] = useState("");
  const [running, setRunning] = useState(false);

  // Both lists show only once both have arrived; either failing shows neither.
  useEffect(() => {
    let current = true;
    Promise.all([leftColleagues(), activeColleagues()]).then(
      ([left, active]) => current && setLists({ left, active }),
      (failure: unknown) => current && setError(errorMessage(failure, "加载同事失败")),
    );
    return () => {
      current = false;
    };
  }, []);

  async function handOver() {
    if (!from || !to) return;
    setError("");
    setRunning(true);
    try {
      const answer = await postWithDevice("/contacts/transfer-all", {
        fromEmployeeId: from.id,
        toEmployeeId: to.id,
      });
      onHandedOver(handOverNotice(from.name, readMovedCount(answer), to.name));
    } catch (failure) {
      setError(errorMessage(failure, "交接失败"));
      setRunning(false);
    }
  }

  return (
    <Dialog title="离职交接" onClose={onClose}>
      <p className="muted">把一位同事名下的货主和司机，一次划给另一位在职同事。</p>
      {error && <Banner tone="bad">{error}</Banner>}
      {lists && (
        <div className="hand-over-pickers">
          <ColleaguePicker title="交出" colleagues={lists.left} chosen={from} onChoose={setFrom} />
          <ColleaguePicker title="接手" colleagues={lists.active} chosen={to} onChoose={setTo} />
        </div>
      )}
      <div className="contact-actions">
        <button
          type="button"
          className="primary"
          disabled={!canHandOver(from, to, running)}
          onClick={() => void handOver()}
        >
          {running ? "划转中…" : "确认交接"}
        </button>
      </div>
    </Dialog>
  );
}

type ColleaguePickerProps = {
  title: string;
  colleagues: Colleague[];
  chosen: Colleague | null;
  onChoose: (colleague: Colleague) => void;
};

function ColleaguePicker({ title, colleagues, chosen, onChoose }: ColleaguePickerProps) {
  return (
    <fieldset className="colleague-picker">
      <legend>{title}</legend>
      {colleagues.length === 0 && <p className="muted">没有可选同事</p>}
      {colleagues.map((colleague) => (
        <button
          key={colleague.id}
          type="button"
          className={colleague.id === chosen?.id ? "chip selected" : "chip"}
          aria-pressed={colleague.id === chosen?.id}
          onClick={() => onChoose(colleague)}
        >
          {colleague.name}
        </button>
      ))}
    </fieldset>
  );
}
