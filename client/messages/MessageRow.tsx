import type { KeyboardEvent, ReactNode } from "react";

type MessageRowProps = {
  selected: boolean;
  onOpen: () => void;
  children: ReactNode;
};

/** A list row that opens on a click or on Enter; presses on buttons inside it stay theirs. */
export function MessageRow({ selected, onOpen, children }: MessageRowProps) {
  const onKey = (e: KeyboardEvent<HTMLLIElement>) => {
    if (e.key === "Enter" && e.target === e.currentTarget) onOpen();
  };
  return (
    <li
      className={`msg-row${selected ? " selected" : ""}`}
      role="button"
      tabIndex={0}
      aria-pressed={selected}
      onClick={onOpen}
      onKeyDown={onKey}
    >
      {children}
    </li>
  );
}
