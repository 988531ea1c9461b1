import { dealFiguresLine } from "./cardTexts";
import { DealChart } from "./DealChart";
import type { OldShipperCard } from "./oldShipperCard";

export function CardRoutes({ card }: { card: OldShipperCard }) {
  return (
    <section className="card-section">
      <h4>长跑路线</h4>
      {card.routes.length === 0 ? (
        <p className="card-muted">暂无路线</p>
      ) : (
        <ul className="card-routes">
          {card.routes.map((route, i) => (
            <li key={i}>
              <span>
                {route.origin} → {route.dest}
              </span>
              {route.count > 0 && <span className="card-muted">{route.count} 次</span>}
            </li>
          ))}
        </ul>
      )}
    </section>
  );
}

/** The chart and the recent deals; a confidential shipper shows neither. */
export function CardDeals({ card }: { card: OldShipperCard }) {
  if (card.dealHidden) return null;
  return (
    <>
      <DealChart deals={card.deals} />
      <section className="card-section">
        <h4>最近成交</h4>
        {card.deals.length === 0 ? (
          <p className="card-muted">暂无成交记录</p>
        ) : (
          card.deals.map((deal, i) => (
            <div key={i} className="card-deal">
              <strong>
                {deal.origin} → {deal.dest}
              </strong>
              {deal.cargo !== "" && <span>货物 {deal.cargo}</span>}
              {deal.vehicle !== "" && <span>车辆 {deal.vehicle}</span>}
              <span className="card-muted">{dealFiguresLine(deal)}</span>
            </div>
          ))
        )}
      </section>
    </>
  );
}
