import { useMemo } from "react";
import type { Order } from "../orderRecord";
import { RETURNING_WITHOUT_HISTORY, referenceCard } from "../pricing/referenceCard";
import { transportConfirmationText } from "../pricing/transportConfirmation";
import { useCopiedMoment } from "../useCopiedMoment";
import { copyText } from "./copyText";
import { ProfitChart } from "./ProfitChart";
import "./referenceCard.css";

const COPIED_FOR_MS = 1400;

/** "本单参考": pricing and handling hints worked out from the order, and the confirmation text. */
export function ReferenceCard({ order }: { order: Order }) {
  const card = useMemo(() => referenceCard(order), [order]);
  const { copied, copy } = useCopiedMoment(COPIED_FOR_MS);
  const copyConfirmation = () => copy(() => copyText(transportConfirmationText(order)));

  const { profit, price } = card;
  return (
    <section className="reference-card">
      {profit ? (
        <div className="reference-profit">
          <div className="reference-profit-title">以前我们赚过</div>
          <div className="reference-profit-headline">{profit.headline}</div>
          <div className="reference-profit-note">{profit.note}</div>
          {profit.bins.length > 1 && <ProfitChart bins={profit.bins} />}
          {profit.ownDeals.length > 0 && (
            <>
              <div className="reference-profit-caption">你自己做过的</div>
              {profit.ownDeals.map((line, i) => (
                <div key={i} className="reference-own-deal">
                  {line}
                </div>
              ))}
            </>
          )}
        </div>
      ) : (
        card.returningWithoutHistory && (
          <div className="reference-profit">{RETURNING_WITHOUT_HISTORY}</div>
        )
      )}
      <h3 className="card-title">本单参考</h3>
      {card.vehicle ? (
        <p className="reference-line">
          货主要的是<strong>{card.vehicle.name}</strong>
          <span className="reference-vehicle-note">{card.vehicle.note}</span>
        </p>
      ) : (
        card.vehicleMissingText && <p className="reference-line">{card.vehicleMissingText}</p>
      )}
      <p className="reference-stage">{card.stageGuidance}</p>
      <p className="reference-line">{price.summary}</p>
      {price.hint && <p className="reference-line reference-quiet">{price.hint}</p>}
      {price.comparison && <p className="reference-line reference-warn">{price.comparison}</p>}
      <p className="reference-line reference-quiet">
        只作谈价参考，不是成交价。确认文案不含货主电话。
      </p>
      <button type="button" onClick={() => void copyConfirmation()}>
        {copied ? "已复制" : "复制确认文案"}
      </button>
    </section>
  );
}
