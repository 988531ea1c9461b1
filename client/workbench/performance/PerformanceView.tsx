import { useEffect, useState } from "react";
import { apiRequest } from "../../core/api";
import { errorMessage } from "../../core/apiError";
import { useLatestLoad } from "../../core/screen/hooks";
import { formatMoney } from "../../core/time";
import { Banner } from "../../core/ui/Banner";
import { StatTile } from "../../core/ui/StatTile";
import { SubPageHeader } from "../../core/ui/SubPageHeader";
import { rowKeys } from "../rowKeys";
import {
  readPerformance,
  recentDealLine,
  recentDealTitle,
  workloadLine,
  type Performance,
} from "./performance";

type PerformanceViewProps = { onBack: () => void; openOrder: (orderId: number) => void };

export function PerformanceView({ onBack, openOrder }: PerformanceViewProps) {
  const [performance, setPerformance] = useState<Performance>();
  const [error, setError] = useState("");

  const { start } = useLatestLoad();

  useEffect(() => {
    void start(() => apiRequest("GET", "/me/performance"), {
      done: (answer) => setPerformance(readPerformance(answer)),
      failed: (failure) => setError(errorMessage(failure, "加载失败")),
    });
  }, [start]);

  const deals = performance?.recentDeals ?? [];
  const keys = rowKeys(deals.map((deal) => deal.orderId));

  return (
    <div className="wb-page">
      <SubPageHeader title="业绩" onBack={onBack} />
      {error !== "" && <Banner tone="bad">{error}</Banner>}
      <div className="wb-tiles">
        <StatTile label="今日成交" value={performance?.today.dealCount} />
        <StatTile
          label="今日服务费"
          value={performance && formatMoney(performance.today.serviceFee)}
        />
        <StatTile label="本月成交" value={performance?.month.dealCount} />
        <StatTile
          label="本月服务费"
          value={performance && formatMoney(performance.month.serviceFee)}
        />
      </div>
      <p className="wb-line">{workloadLine(performance)}</p>
      <section className="surface-card">
        <h3 className="card-title">最近成交</h3>
        <ul className="todo-list">
          {deals.map((deal, i) => (
            <li key={keys[i]}>
              <button type="button" className="todo-row" onClick={() => openOrder(deal.orderId)}>
                <span className="todo-row-top deal-row-top">
                  <span className="todo-title">{recentDealTitle(deal)}</span>
                  <span>{formatMoney(deal.serviceFee)}</span>
                </span>
                <span className="todo-detail">{recentDealLine(deal)}</span>
              </button>
            </li>
          ))}
        </ul>
      </section>
    </div>
  );
}
