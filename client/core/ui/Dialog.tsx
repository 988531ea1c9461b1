import { useEffect, useRef, type ReactNode } from "react";
import "./ui.css";

type DialogProps = { title: string; onClose: () => void; children: ReactNode };

/** A modal box on a dimmed backdrop; Escape, a press on the backdrop or "关闭" closes it. */
export function Dialog({ title, onClose, children }: DialogProps) {
  const closeRef = useRef(onClose);
  useEffect(() => {
    closeRef.current = onClose;
  });

  const boxRef = useRef<HTMLElement>(null);

  useEffect(() => {
    const onKey = (e: KeyboardEvent) => {
      // Beneath the lock overlay nothing may react, Escape included.
      if (e.key === "Escape" && !boxRef.current?.closest("[inert]")) closeRef.current();
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, []);

  return (
    <div
      className="dialog-backdrop"
      onMouseDown={(e) => {
        if (e.target === e.currentTarget) onClose();
      }}
    >
      <section ref={boxRef} className="dialog" role="dialog" aria-modal="true" aria-label={title}>
        <header className="dialog-header">
          <h2 className="card-title">{title}</h2>
          <button type="button" className="dialog-close" onClick={onClose}>
            关闭
          </button>
        </header>
        <div className="dialog-body">{children}</div>
      </section>
    </div>
  );
}
