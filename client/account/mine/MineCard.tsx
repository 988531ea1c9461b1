import type { ReactNode } from "react";

type MineCardProps = { title?: string; line?: ReactNode; action?: ReactNode; children?: ReactNode };

/** One card of the Mine page: a title, a line of text with its switch, then any form. */
export function MineCard({ title, line, action, children }: MineCardProps) {
  return (
    <section className="surface-card" aria-label={title}>
      {(title || line || action) && (
        <div className="mine-card-head">
          <div className="mine-card-text">
            {title && <h2 className="card-title">{title}</h2>}
            {line}
          </div>
          {action}
        </div>
      )}
      {children}
    </section>
  );
}
