import type { ReactNode } from "react";
import "./ui.css";

/** Muted centred text for empty lists, empty panes and loading states. */
export function EmptyText({ children }: { children: ReactNode }) {
  return <div className="empty-text">{children}</div>;
}
