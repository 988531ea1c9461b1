import { homeMemos, type Memo } from "../memos/memo";
import { rowKeys } from "../rowKeys";

/** The latest memos; the whole card opens the memos screen. */
export function MemoCard({ memos, onOpen }: { memos: Memo[] | undefined; onOpen: () => void }) {
  const shown = memos ? homeMemos(memos) : [];
  const keys = rowKeys(shown.map((memo) => memo.id));
  return (
    <button type="button" className="surface-card memo-card" onClick={onOpen}>
      <span className="wb-card-head">
        <span className="card-title">备忘</span>
        <span className="memo-card-open">打开</span>
      </span>
      {memos?.length === 0 && <span className="memo-card-empty">还没有备忘</span>}
      {shown.map((memo, i) => (
        <span key={keys[i]} className="memo-card-text">
          {memo.text}
        </span>
      ))}
    </button>
  );
}
