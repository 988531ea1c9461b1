import { memo, useSyncExternalStore } from "react";
import { currentTick, subscribeSecond } from "../clock/secondTicker";
import { Countdown } from "../clock/Countdown";
import { remainingMs } from "../deadline";
import type { Order } from "../order-record";
import { statusTone } from "../statusTone";
import { cardNumberLine, cardPartyLine, hasDeadlineText, routeTitle } from "./orderCard";

type OrderCardProps = { order: Order; selected: boolean; onOpen: (id: number) => void };

function isPastDeadline(order: Order): boolean {
  const remaining = remainingMs(order.deadlineAt);
  return order.deadlineExpired || (remaining !== undefined && remaining <= 0);
}

/** The status tag turns bad once the deadline passes, so it follows the clock too. */
function StatusTag({ order }: { order: Order }) {
  useSyncExternalStore(subscribeSecond, currentTick);
  const tone = statusTone(order);
  const style = isPastDeadline(order) ? undefined : { background: tone.soft, color: tone.text };
  return (
    <span className={isPastDeadline(order) ? "tag tag-bad" : "tag"} style={style}>
      {tone.badge}
    </span>
  );
}

export const OrderCard = memo(function OrderCard({ order, selected, onOpen }: OrderCardProps) {
  const tone = statusTone(order);
  const classes = ["order-card", selected ? "selected" : "", order.pinned ? "pinned" : ""];
  return (
    <li>
      <button
        type="button"
        className={classes.filter(Boolean).join(" ")}
        style={{ background: tone.background, borderLeftColor: tone.bar }}
        aria-current={selected ? "true" : undefined}
        onClick={() => onOpen(order.id)}
      >
        <span className="order-card-head">
          <span className="order-card-title">{routeTitle(order)}</span>
          <span className="order-card-tags">
            {order.pinned && <span className="tag tag-pin">置顶</span>}
            <StatusTag order={order} />
          </span>
        </span>
        <span className="order-card-line">{cardPartyLine(order)}</span>
        <span className="order-card-line muted">
          {cardNumberLine(order)}
          {hasDeadlineText(order) && (
            <>
              {" · "}
              <Countdown deadlineAt={order.deadlineAt} label={order.deadlineLabel} />
            </>
          )}
        </span>
      </button>
    </li>
  );
});
