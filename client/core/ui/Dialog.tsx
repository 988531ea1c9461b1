import { useEffect, useRef, type KeyboardEvent as ReactKeyboardEvent, type ReactNode } from "react";
import { useLatest } from "../useLatest";
import { FOCUSABLE, LAYER_RANK } from "./modalLayer";
import { useModalLayer } from "./useModalLayer";
import "./ui.css";

type DialogProps = { title: string; onClose: () => void; children: ReactNode };

// Dialogs of one layer stack in document order, so the last backdrop is the one on top.
function isTopDialog(backdrop: HTMLElement | null): boolean {
  const backdrops = document.querySelectorAll(".dialog-backdrop");
  return backdrops[backdrops.length - 1] === backdrop;
}

const NOT_SINGLE_LINE = ["checkbox", "radio", "button", "submit", "reset", "file", "image"];

/**
 * Enter in a single-line field never sends a dialog: only a press on its button does, so a
 * dialog that creates, uploads or assigns is not sent by accident. A field that gives Enter a
 * meaning of its own (a search) handles it and prevents the default first.
 */
function keepEnterFromSending(e: ReactKeyboardEvent<HTMLElement>) {
  const field = e.target;
  if (e.key !== "Enter" || e.defaultPrevented || !(field instanceof HTMLInputElement)) return;
  if (!NOT_SINGLE_LINE.includes(field.type)) e.preventDefault();
}

/** A modal box on a dimmed backdrop; Escape, a press on the backdrop or "关闭" closes it. */
export function Dialog({ title, onClose, children }: DialogProps) {
  const closeRef = useLatest(onClose);

  const backdropRef = useRef<HTMLDivElement>(null);
  const boxRef = useRef<HTMLElement>(null);
  // The keyboard lands on the first field of the body, not on "关闭".
  useModalLayer(backdropRef, LAYER_RANK.dialog, {
    firstFocus: () =>
      boxRef.current?.querySelector<HTMLElement>(`.dialog-body :is(${FOCUSABLE})`) ??
      boxRef.current,
  });

  useEffect(() => {
    const onKey = (e: KeyboardEvent) => {
      // Only the dialog on top closes, never the form beneath it; beneath a layer above (the
      // lock overlay, the lead-return warning) nothing may react, Escape included.
      const backdrop = backdropRef.current;
      if (e.key === "Escape" && isTopDialog(backdrop) && !backdrop?.closest("[inert]"))
        closeRef.current();
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, [closeRef]);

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
        onKeyDown={keepEnterFromSending}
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
