import type { Action } from "../../core/screen/hooks";
import { formatMoney } from "../../core/time";
import { EmptyText } from "../../core/ui/EmptyText";
import { demandLine, demandRoute, type DispatchDemand } from "./dispatchDemand";
import { rowKeys } from "../rowKeys";
import { listedChoice, type Subordinate } from "./subordinate";

type DispatchTabProps = {
  demands: readonly DispatchDemand[];
  subordinates: readonly Subordinate[];
  chosen: Record<number, number>;
  onChoose: (demandId: number, employeeId: number | null) => void;
  action: Pick<Action, "busy" | "isRunning">;
  onAssign: (demand: DispatchDemand, employeeId: number) => void;
};

export function DispatchTab(props: DispatchTabProps) {
  const { demands, subordinates, chosen, onChoose, action, onAssign } = props;
  if (demands.length === 0) return <EmptyText>配单池是空的</EmptyText>;
  const keys = rowKeys(demands.map((demand) => demand.id));
  const optionKeys = rowKeys(subordinates.map((s) => s.id));
  return (
    <>
      {demands.map((demand, i) => {
        const employeeId = listedChoice(chosen[demand.id], subordinates);
        return (
          <section key={keys[i]} className="surface-card team-block">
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
                {subordinates.map((s, j) => (
                  <option key={optionKeys[j]} value={s.id}>
                    {s.name}
                  </option>
                ))}
              </select>
              <button
                type="button"
                className="primary"
                disabled={action.busy || employeeId === undefined}
                onClick={() => employeeId !== undefined && onAssign(demand, employeeId)}
              >
                {action.isRunning(`assign-${demand.id}`) ? "提交中…" : "分配"}
              </button>
            </div>
          </section>
        );
      })}
    </>
  );
}
