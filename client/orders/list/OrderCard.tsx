import { memo, useEffect, useMemo, useState } from "react";
import { now } from "../../core/clock";
import { subscribeSecond } from "../clock/secondTicker";
import { Countdown } from "../clock/Countdown";
import { deadlineInstant, remainingMs } from "../deadline";
import type { Order } from "../orderRecord";
import { statusTone } from "../statusTone";
import { cardNumberLine, cardPartyLine, hasDeadlineText, routeTitle } from "./orderCard";

type OrderCardProps = {
  order: Order;
  /** Where the card sits in the list, which draws only the cards near the view. */
  top: number;
  selected: boolean;
  /** Whether the card is the list's one tab stop. */
  tabbable: boolean;
  onOpen: (id: number) => void;
};

function isPastDeadline(order: Order): boolean {
  const remaining = remainingMs(order.deadlineAt);
  return order.deadlineExpired || (remaining !== undefined && remaining <= 0);
}

function StatusTag({ order }: { order: Order }) {
  const tone = statusTone(order);
  if (isPastDeadline(order)) return <span className="tag tag-bad">{tone.badge}</span>;
  return (
    <span className="tag" style={{ background: tone.soft, color: tone.text }}>
      {tone.badge}
    </span>
  );
}

/** A tag whose deadline is still ahead turns bad when it passes; it re-renders only then. */
function TimedStatusTag({ order }: { order: Order }) {
  const instant = useMemo(() => deadlineInstant(order.deadlineAt), [order.deadlineAt]);
  const [, setPast] = useState(false);
  useEffect(
    () =>
      subscribeSecond(() => {
        if (instant !== undefined && instant <= now()) setPast(true);
      }),
    [instant],
  );
  return <StatusTag order={order} />;
}

export const OrderCard = memo(function OrderCard(props: OrderCardProps) {
  const { order, selected, onOpen } = props;
  const tone = statusTone(order);
  const classes = ["order-card", selected ? "selected" : "", order.pinned ? "pinned" : ""];
  return (
    <li style={{ top: props.top }}>
      <button
        type="button"
        data-order-id={order.id}
        tabIndex={props.tabbable ? 0 : -1}
        className={classes.filter(Boolean).join(" ")}
        style={{ background: tone.background, borderLeftColor: tone.bar }}
        aria-current={selected ? "true" : undefined}
        onClick={() => onOpen(order.id)}
      >
        <span className="order-card-head">
          <span className="order-card-title">{routeTitle(order)}</span>
          <span className="order-card-tags">
            {order.pinned && <span className="tag tag-pin">置顶</span>}
            {order.deadlineAt !== "" && !isPastDeadline(order) ? (
              <TimedStatusTag order={order} />
            ) : (
              <StatusTag order={order} />
            )}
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
