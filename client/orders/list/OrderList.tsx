import { useMemo } from "react";
import { now } from "../../core/clock";
import { EmptyText } from "../../core/ui/EmptyText";
import type { Order } from "../orderRecord";
import { OrderCard } from "./OrderCard";
import type { TabKey } from "./orderTabs";
import { FOLLOWING_FILTERS, visibleOrders, type FollowingFilter } from "./visibleOrders";

type OrderListProps = {
  tab: TabKey;
  orders: Order[];
  loading: boolean;
  subFilter: FollowingFilter;
  onSubFilter: (filter: FollowingFilter) => void;
  selectedId: number | null;
  onOpen: (id: number) => void;
};

export function OrderList(props: OrderListProps) {
  const { tab, orders, subFilter, selectedId, onOpen } = props;
  // Judged when the orders, tab or sub-filter change, never on a clock tick.
  const visible = useMemo(
    () => visibleOrders(orders, tab, subFilter, now()),
    [orders, tab, subFilter],
  );
  return (
    <>
      {tab === "following" && (
        <div className="chip-row sub-filters" role="group" aria-label="跟单筛选">
          {FOLLOWING_FILTERS.map((filter) => (
            <button
              key={filter.value}
              type="button"
              className={subFilter === filter.value ? "chip active" : "chip"}
              aria-pressed={subFilter === filter.value}
              onClick={() => props.onSubFilter(filter.value)}
            >
              {filter.label}
            </button>
          ))}
        </div>
      )}
      {visible.length === 0 ? (
        <EmptyText>{props.loading ? "正在加载" : "没有符合条件的订单"}</EmptyText>
      ) : (
        <ul className="order-cards">
          {visible.map((order) => (
            <OrderCard
              key={order.id}
              order={order}
              selected={order.id === selectedId}
              onOpen={onOpen}
            />
          ))}
        </ul>
      )}
    </>
  );
}
