import { useEffect } from "react";
import { updateMessage, updateStore } from "./updateState";
import { useUpdateState } from "./useUpdateState";
import "../core/ui/ui.css";
import "./update.css";

let checkedAtStart = false;

/** The update prompt of the top layer; a compulsory version leaves no way around it. */
export function UpdatePrompt() {
  const s = useUpdateState();

  useEffect(() => {
    if (checkedAtStart) return;
    checkedAtStart = true;
    void updateStore.checkForUpdate(false);
  }, []);

  useEffect(() => {
    if (!s.visible || s.force) return;
    const onKey = (e: KeyboardEvent) => {
      if (e.key === "Escape") updateStore.dismissUpdate();
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, [s.visible, s.force]);

  if (!s.visible) return null;
  const busy = s.downloading || s.applying;
  const title = s.force ? "必须更新" : "发现新版本";
  return (
    <div
      className="dialog-backdrop update-backdrop"
      onMouseDown={(e) => {
        if (e.target === e.currentTarget) updateStore.dismissUpdate();
      }}
    >
      <section className="dialog update-dialog" role="dialog" aria-modal="true" aria-label={title}>
        <header className="dialog-header">
          <h2 className="card-title">{title}</h2>
        </header>
        <div className="dialog-body">
          <p className="update-message">{updateMessage(s)}</p>
          {s.downloading && (
            <div
              className="update-bar"
              role="progressbar"
              aria-valuemin={0}
              aria-valuemax={100}
              aria-valuenow={s.progress}
            >
              <div className="update-bar-fill" style={{ width: `${s.progress}%` }} />
            </div>
          )}
          {!busy && (
            <div className="update-actions">
              {!s.force && (
                <button type="button" onClick={() => updateStore.dismissUpdate()}>
                  {s.error !== undefined ? "取消" : "稍后"}
                </button>
              )}
              <button
                type="button"
                className={s.force ? "primary update-only" : "primary"}
                onClick={() => void updateStore.startUpdate()}
              >
                {s.error !== undefined ? "重试" : "立即更新"}
              </button>
            </div>
          )}
        </div>
      </section>
    </div>
  );
}
