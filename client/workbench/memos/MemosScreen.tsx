import { useCallback, useEffect, useState } from "react";
import { apiRequest } from "../../core/api";
import { errorMessage } from "../../core/apiError";
import { getDeviceProfile } from "../../core/device";
import { useLatestLoad, useRecordAction } from "../../core/screen/hooks";
import { formatTimestamp } from "../../core/time";
import { Banner } from "../../core/ui/Banner";
import { SubPageHeader } from "../../core/ui/SubPageHeader";
import { rowKeys } from "../rowKeys";
import { newMemoText, readMemos, type Memo } from "./memo";
import "./memos.css";

async function postMemo(path: string, fields: Record<string, unknown>): Promise<void> {
  const { id: deviceId } = await getDeviceProfile();
  await apiRequest("POST", path, { body: { ...fields, deviceId } });
}

export function MemosScreen({ onBack }: { onBack: () => void }) {
  const [memos, setMemos] = useState<Memo[]>([]);
  const [typed, setTyped] = useState("");
  const [editingId, setEditingId] = useState<number | null>(null);
  const [error, setError] = useState("");
  const { start } = useLatestLoad();
  const action = useRecordAction("memos");

  const load = useCallback(
    () =>
      start(() => apiRequest("GET", "/memos"), {
        done: (answer) => setMemos(readMemos(answer)),
        failed: (failure) => setError(errorMessage(failure, "备忘录加载失败")),
      }),
    [start],
  );

  useEffect(() => {
    void load();
  }, [load]);

  function change(tag: string, send: () => Promise<void>, fallback: string, done = () => {}) {
    setError("");
    void action.run(tag, send, {
      done,
      failed: (failure) => setError(errorMessage(failure, fallback)),
      refresh: load,
    });
  }

  function add() {
    const text = newMemoText(typed);
    if (text === null) return;
    // Text typed while the memo was being sent stays in the input.
    const clear = () => setTyped((shown) => (newMemoText(shown) === text ? "" : shown));
    change("add", () => postMemo("/memos", { text }), "保存失败", clear);
  }

  function save(memo: Memo) {
    // Another memo put into editing meanwhile stays in editing.
    const leave = () => setEditingId((shown) => (shown === memo.id ? null : shown));
    change(
      "save",
      () => postMemo("/memos/update", { id: memo.id, text: memo.text }),
      "保存失败",
      leave,
    );
  }

  function remove(memo: Memo) {
    change(`delete-${memo.id}`, () => postMemo("/memos/delete", { id: memo.id }), "删除失败");
  }

  function edit(id: number, text: string) {
    setMemos((shown) => shown.map((memo) => (memo.id === id ? { ...memo, text } : memo)));
  }

  const keys = rowKeys(memos.map((memo) => memo.id));

  return (
    <div className="wb-page">
      <SubPageHeader title="备忘录" onBack={onBack} />
      <div className="memo-column">
        {error !== "" && <Banner tone="bad">{error}</Banner>}
        <textarea
          className="memo-input"
          rows={3}
          placeholder="写一条待办或跟进要点"
          value={typed}
          onChange={(e) => setTyped(e.target.value)}
        />
        <button
          type="button"
          className="primary memo-add"
          disabled={action.busy || newMemoText(typed) === null}
          onClick={add}
        >
          {action.isRunning("add") ? "保存中…" : "记下"}
        </button>
        {memos.map((memo, i) => {
          const editing = memo.id === editingId;
          return (
            <article key={keys[i]} className="memo-note">
              {editing ? (
                <textarea
                  className="memo-input"
                  rows={4}
                  aria-label="修改备忘"
                  value={memo.text}
                  onChange={(e) => edit(memo.id, e.target.value)}
                />
              ) : (
                <p className="memo-text">{memo.text}</p>
              )}
              <footer className="memo-foot">
                <span className="memo-time">{formatTimestamp(memo.updatedAt)}</span>
                <span className="memo-actions">
                  {editing ? (
                    <button type="button" disabled={action.busy} onClick={() => save(memo)}>
                      {action.isRunning("save") ? "保存中…" : "保存"}
                    </button>
                  ) : (
                    <button type="button" onClick={() => setEditingId(memo.id)}>
                      修改
                    </button>
                  )}
                  <button
                    type="button"
                    className="wb-danger"
                    disabled={action.busy}
                    onClick={() => remove(memo)}
                  >
                    {action.isRunning(`delete-${memo.id}`) ? "提交中…" : "删除"}
                  </button>
                </span>
              </footer>
            </article>
          );
        })}
      </div>
    </div>
  );
}
