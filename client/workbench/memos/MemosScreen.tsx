import { useCallback, useEffect, useState } from "react";
import { apiRequest } from "../../core/api";
import { errorMessage } from "../../core/apiError";
import { getDeviceProfile } from "../../core/device";
import { formatTimestamp } from "../../core/time";
import { Banner } from "../../core/ui/Banner";
import { SubPageHeader } from "../../core/ui/SubPageHeader";
import { useLatestRequest } from "../useLatestRequest";
import { newMemoText, readMemos, type Memo } from "./memo";
import "./memos.css";

type Busy = "add" | "save" | "delete" | null;

async function postMemo(path: string, fields: Record<string, unknown>): Promise<void> {
  const { id: deviceId } = await getDeviceProfile();
  await apiRequest("POST", path, { body: { ...fields, deviceId } });
}

export function MemosScreen({ onBack }: { onBack: () => void }) {
  const [memos, setMemos] = useState<Memo[]>([]);
  const [typed, setTyped] = useState("");
  const [editingId, setEditingId] = useState<number | null>(null);
  const [error, setError] = useState("");
  const [busy, setBusy] = useState<Busy>(null);
  const nextRequest = useLatestRequest();

  const load = useCallback(async () => {
    const ticket = nextRequest();
    try {
      const answer = await apiRequest("GET", "/memos");
      if (ticket.isLatest()) setMemos(readMemos(answer));
    } catch (failure) {
      if (ticket.isLatest()) setError(errorMessage(failure, "备忘录加载失败"));
    }
  }, [nextRequest]);

  useEffect(() => {
    void load();
  }, [load]);

  async function change(kind: Busy, send: () => Promise<void>, fallback: string) {
    setBusy(kind);
    setError("");
    try {
      await send();
    } catch (failure) {
      setError(errorMessage(failure, fallback));
      setBusy(null);
      return;
    }
    setBusy(null);
    await load();
  }

  function add() {
    const text = newMemoText(typed);
    if (text === null) return;
    void change(
      "add",
      async () => {
        await postMemo("/memos", { text });
        setTyped("");
      },
      "保存失败",
    );
  }

  function save(memo: Memo) {
    void change(
      "save",
      async () => {
        await postMemo("/memos/update", { id: memo.id, text: memo.text });
        setEditingId(null);
      },
      "保存失败",
    );
  }

  function remove(memo: Memo) {
    void change("delete", () => postMemo("/memos/delete", { id: memo.id }), "删除失败");
  }

  function edit(id: number, text: string) {
    setMemos((shown) => shown.map((memo) => (memo.id === id ? { ...memo, text } : memo)));
  }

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
          disabled={busy !== null || newMemoText(typed) === null}
          onClick={add}
        >
          {busy === "add" ? "保存中…" : "记下"}
        </button>
        {memos.map((memo) => {
          const editing = memo.id === editingId;
          return (
            <article key={memo.id} className="memo-note">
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
                    <button type="button" disabled={busy !== null} onClick={() => save(memo)}>
                      {busy === "save" ? "保存中…" : "保存"}
                    </button>
                  ) : (
                    <button type="button" onClick={() => setEditingId(memo.id)}>
                      修改
                    </button>
                  )}
                  <button
                    type="button"
                    className="wb-danger"
                    disabled={busy !== null}
                    onClick={() => remove(memo)}
                  >
                    删除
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
