import { formatMoney } from "../../core/time";
import { EmptyText } from "../../core/ui/EmptyText";
import { demandLine, demandRoute, type DispatchDemand } from "./dispatchDemand";
import type { Subordinate } from "./subordinate";

type DispatchTabProps = {
  demands: readonly DispatchDemand[];
  subordinates: readonly Subordinate[];
  chosen: Record<number, number>;
  onChoose: (demandId: number, employeeId: number | null) => void;
  busy: string | null;
  onAssign: (demand: DispatchDemand, employeeId: number) => void;
};

export function DispatchTab(props: DispatchTabProps) {
  const { demands, subordinates, chosen, onChoose, busy, onAssign } = props;
  if (demands.length === 0) return <EmptyText>配单池是空的</EmptyText>;
  return (
    <>
      {demands.map((demand) => {
        const employeeId = chosen[demand.id];
        return (
          <section key={demand.id} className="surface-card team-block">
            <header className="team-block-head team-demand-head">
              <h3 className="card-title">{demandRoute(demand)}</h3>
              <span className="team-freight">{formatMoney(demand.freightAmount)}</span>
            </header>
            <p className="wb-line">{demandLine(demand)}</p>
            <div className="team-actions">
              <select
                aria-label="分配给"
                value={employeeId ?? ""}
                onChange={(e) =>
                  onChoose(demand.id, e.target.value === "" ? null : Number(e.target.value))
                }
              >
                <option value="">选择员工</option>
                {subordinates.map((s) => (
                  <option key={s.id} value={s.id}>
                    {s.name}
                  </option>
                ))}
              </select>
              <button
                type="button"
                className="primary"
                disabled={busy !== null || employeeId === undefined}
                onClick={() => onAssign(demand, employeeId)}
              >
                {busy === `assign-${demand.id}` ? "提交中…" : "分配"}
              </button>
            </div>
          </section>
        );
      })}
    </>
  );
}
