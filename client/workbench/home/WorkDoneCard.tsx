import { useState } from "react";
import { StatTile } from "../../core/ui/StatTile";
import { WORK_PERIODS, type WorkDone, type WorkPeriod } from "../workDone";

/** "已完成" over the chosen period; "—" while the figures are missing. */
export function WorkDoneCard({ workDone }: { workDone: WorkDone | undefined }) {
  const [period, setPeriod] = useState<WorkPeriod>("today");
  const figures = workDone?.[period];
  return (
    <section className="surface-card">
      <header className="wb-card-head">
        <h3 className="card-title">已完成</h3>
        <div className="wb-segments" role="group" aria-label="统计周期">
          {WORK_PERIODS.map(({ period: p, label }) => (
            <button
              key={p}
              type="button"
              className={p === period ? "selected" : undefined}
              aria-pressed={p === period}
              onClick={() => setPeriod(p)}
            >
              {label}
            </button>
          ))}
        </div>
      </header>
      <div className="wb-tiles">
        <StatTile label="线索" value={figures?.leads} />
        <StatTile label="成交" value={figures?.deals} />
        <StatTile label="纠错" value={figures?.corrections} />
        <StatTile label="合计" value={figures?.total} />
      </div>
    </section>
  );
}
