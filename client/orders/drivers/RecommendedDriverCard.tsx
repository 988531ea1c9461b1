import { driverFactsLine, priorDealTag, serviceFeeLine } from "./driverCard";
import type { DriverRecommendation } from "./driverRecords";

type RecommendedDriverCardProps = {
  driver: DriverRecommendation;
  /** The revealed number, or the phone as received. */
  number: string;
  busy: boolean;
  onShow: () => void;
  onPick: () => void;
};

export function RecommendedDriverCard({
  driver,
  number,
  busy,
  onShow,
  onPick,
}: RecommendedDriverCardProps) {
  const tag = priorDealTag(driver);
  const fee = serviceFeeLine(driver);
  return (
    <article className="driver-card" aria-label={driver.name || "司机"}>
      <div className="driver-card-head">
        <strong>{driver.name || "司机"}</strong>
        {tag && <span className="driver-tag">{tag}</span>}
        <span className="driver-number">{number}</span>
      </div>
      <div className="driver-card-facts">{driverFactsLine(driver)}</div>
      {driver.reasons && <div className="driver-card-reasons">{driver.reasons}</div>}
      {fee && <div className="driver-card-facts">{fee}</div>}
      <div className="driver-card-actions">
        {number.includes("*") && (
          <button type="button" onClick={onShow} disabled={busy}>
            {busy ? "取号中…" : "显示号码"}
          </button>
        )}
        <button type="button" className="primary" onClick={onPick} disabled={busy}>
          有空 · 选用
        </button>
      </div>
    </article>
  );
}
