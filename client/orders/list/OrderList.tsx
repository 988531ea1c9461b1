import {
  useLayoutEffect,
  useMemo,
  useRef,
  useState,
  type KeyboardEvent,
  type RefObject,
} from "react";
import { now } from "../../core/clock";
import { EmptyText } from "../../core/ui/EmptyText";
import type { Order } from "../orderRecord";
import { drawnRows, movedIndex } from "./listWindow";
import { OrderCard } from "./OrderCard";
import type { TabKey } from "./orderTabs";
import { useListWindow } from "./useListWindow";
import { FOLLOWING_FILTERS, visibleOrders, type FollowingFilter } from "./visibleOrders";

type OrderListProps = {
  tab: TabKey;
  orders: Order[];
  loading: boolean;
  subFilter: FollowingFilter;
  onSubFilter: (filter: FollowingFilter) => void;
  selectedId: number | null;
  onOpen: (id: number) => void;
  /** The column that scrolls the list. */
  scrollerRef: RefObject<HTMLElement | null>;
};

export function OrderList(props: OrderListProps) {
  const { tab, orders, subFilter, selectedId, onOpen } = props;
  // Judged when the orders, tab or sub-filter change, never on a clock tick.
  const visible = useMemo(
    () => visibleOrders(orders, tab, subFilter, now()),
    [orders, tab, subFilter],
  );
  const listRef = useRef<HTMLUListElement>(null);
  const { range, pitch, reveal, pageRows } = useListWindow(
    props.scrollerRef,
    listRef,
    visible.length,
  );

  // One card holds the list's tab stop; arrow keys move it and the focus with it.
  const [activeId, setActiveId] = useState<number | null>(null);
  const indexOf = (id: number | null) =>
    id === null ? -1 : visible.findIndex((order) => order.id === id);
  const activeIndex = Math.max(0, indexOf(activeId) >= 0 ? indexOf(activeId) : indexOf(selectedId));
  const focusPending = useRef<number | null>(null);

  useLayoutEffect(() => {
    const id = focusPending.current;
    if (id === null) return;
    focusPending.current = null;
    listRef.current?.querySelector<HTMLElement>(`[data-order-id="${id}"]`)?.focus();
  });

  // A newly selected card, also one opened from elsewhere, is scrolled into view once.
  const selectedIndex = indexOf(selectedId);
  const revealedId = useRef<number | null>(null);
  useLayoutEffect(() => {
    if (selectedId === null) revealedId.current = null;
    if (selectedIndex < 0 || revealedId.current === selectedId) return;
    revealedId.current = selectedId;
    reveal(selectedIndex);
  }, [selectedId, selectedIndex, reveal]);

  function onKeyDown(event: KeyboardEvent<HTMLUListElement>) {
    const card = (event.target as HTMLElement).closest<HTMLElement>("[data-order-id]");
    const current = card ? indexOf(Number(card.dataset.orderId)) : -1;
    const next = movedIndex(event.key, current, visible.length, pageRows());
    if (next === undefined) return;
    event.preventDefault();
    const id = visible[next].id;
    setActiveId(id);
    focusPending.current = id;
    reveal(next);
  }

  const rows = drawnRows(
    { start: Math.min(range.start, visible.length), end: Math.min(range.end, visible.length) },
    visible.length > 0 ? activeIndex : -1,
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
        <ul
          ref={listRef}
          className="order-cards windowed"
          data-count={visible.length}
          style={{ height: visible.length * pitch }}
          onKeyDown={onKeyDown}
          onFocus={(event) => {
            const card = (event.target as HTMLElement).closest<HTMLElement>("[data-order-id]");
            if (card) setActiveId(Number(card.dataset.orderId));
          }}
        >
          {rows.map((index) => {
            const order = visible[index];
            return (
              <OrderCard
                key={order.id}
                order={order}
                top={index * pitch}
                selected={order.id === selectedId}
                tabbable={index === activeIndex}
                onOpen={onOpen}
              />
            );
          })}
        </ul>
      )}
    </>
  );
}
