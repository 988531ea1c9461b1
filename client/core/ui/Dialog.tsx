import {
  useEffect,
  useRef,
  useState,
  type KeyboardEvent as ReactKeyboardEvent,
  type ReactNode,
} from "react";
import "./ui.css";

type DialogProps = { title: string; onClose: () => void; children: ReactNode };

const FOCUSABLE =
  'button:not(:disabled), a[href], input:not(:disabled), select:not(:disabled), textarea:not(:disabled), [tabindex]:not([tabindex="-1"])';

// Dialogs of one layer stack in document order, so the last backdrop is the one on top.
function isTopDialog(backdrop: HTMLElement | null): boolean {
  const backdrops = document.querySelectorAll(".dialog-backdrop");
  return backdrops[backdrops.length - 1] === backdrop;
}

/** A modal box on a dimmed backdrop; Escape, a press on the backdrop or "关闭" closes it. */
export function Dialog({ title, onClose, children }: DialogProps) {
  const closeRef = useRef(onClose);
  useEffect(() => {
    closeRef.current = onClose;
  });

  const backdropRef = useRef<HTMLDivElement>(null);
  const boxRef = useRef<HTMLElement>(null);
  // Read before the first commit, so a field that focuses itself does not count as the opener.
  const [opener] = useState(() => document.activeElement);

  // The keyboard lands in the box and, once it closes, goes back to where it came from.
  useEffect(() => {
    const box = boxRef.current;
    if (box && !box.contains(document.activeElement)) {
      (box.querySelector<HTMLElement>(`.dialog-body :is(${FOCUSABLE})`) ?? box).focus();
    }
    return () => {
      if (opener instanceof HTMLElement && opener.isConnected) opener.focus();
    };
  }, [opener]);

  /** Tab and Shift+Tab go round inside the box instead of reaching the page beneath. */
  function keepTabInside(e: ReactKeyboardEvent<HTMLElement>) {
    const box = boxRef.current;
    if (e.key !== "Tab" || e.defaultPrevented || !box) return;
    const stops = [...box.querySelectorAll<HTMLElement>(FOCUSABLE)];
    if (stops.length === 0) return;
    const edge = e.shiftKey ? stops[0] : stops[stops.length - 1];
    if (document.activeElement === edge || !box.contains(document.activeElement)) {
      e.preventDefault();
      (e.shiftKey ? stops[stops.length - 1] : stops[0]).focus();
    }
  }

  useEffect(() => {
    const onKey = (e: KeyboardEvent) => {
      // Only the dialog on top closes, never the form beneath it; beneath the lock overlay
      // nothing may react, Escape included.
      const backdrop = backdropRef.current;
      if (e.key === "Escape" && isTopDialog(backdrop) && !backdrop?.closest("[inert]"))
        closeRef.current();
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, []);

  return (
    <div
      ref={backdropRef}
      className="dialog-backdrop"
      onMouseDown={(e) => {
        if (e.target === e.currentTarget) onClose();
      }}
    >
      <section
        ref={boxRef}
        className="dialog"
        role="dialog"
        aria-modal="true"
        aria-label={title}
        tabIndex={-1}
        onKeyDown={keepTabInside}
      >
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
