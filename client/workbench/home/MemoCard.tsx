import { homeMemos, type Memo } from "../memos/memo";

/** The latest memos; the whole card opens the memos screen. */
export function MemoCard({ memos, onOpen }: { memos: Memo[] | undefined; onOpen: () => void }) {
  return (
    <button type="button" className="surface-card memo-card" onClick={onOpen}>
      <span className="wb-card-head">
        <span className="card-title">备忘</span>
        <span className="memo-card-open">打开</span>
      </span>
      {memos?.length === 0 && <span className="memo-card-empty">还没有备忘</span>}
      {memos &&
        homeMemos(memos).map((memo) => (
          <span key={memo.id} className="memo-card-text">
            {memo.text}
          </span>
        ))}
    </button>
  );
}
