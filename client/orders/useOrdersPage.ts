// State and requests of the orders page. The list and the open order are loads of their own:
// only the answer to the latest request of each lands, so quick clicks end on the newest one.
import { useCallback, useEffect, useRef, useState } from "react";
import { errorMessage } from "../core/apiError";
import { useLatestLoad } from "../core/screen/hooks";
import type { BannerTone } from "../core/ui/Banner";
import type { FocusRequest } from "./focusRequest";
import { EMPTY_FILTERS, type ListFilters } from "./list/listQuery";
import { acceptOrder, fetchList, fetchOrder } from "./list/ordersApi";
import { FIRST_TAB, type TabKey } from "./list/orderTabs";
import type { FollowingFilter } from "./list/visibleOrders";
import type { Order, OrderFollowUp } from "./orderRecord";
import type { Review } from "./review";

export type Notice = { text: string; tone: BannerTone };

const NO_NOTICE: Notice = { text: "", tone: "ok" };

export function useOrdersPage(focus: FocusRequest | null, onFocusHandled: () => void) {
  const [tab, setTab] = useState<TabKey>(FIRST_TAB);
  const [orders, setOrders] = useState<Order[]>([]);
  const [reviews, setReviews] = useState<Review[]>([]);
  const [selectedId, setSelectedId] = useState<number | null>(null);
  const [openOrder, setOpenOrder] = useState<Order | undefined>(undefined);
  const [followUps, setFollowUps] = useState<OrderFollowUp[]>([]);
  const [selectedReviewId, setSelectedReviewId] = useState<number | null>(null);
  const [filters, setFilters] = useState<ListFilters>(EMPTY_FILTERS);
  const [subFilter, setSubFilter] = useState<FollowingFilter>("");
  const [error, setError] = useState("");
  const [notice, setNotice] = useState<Notice>(NO_NOTICE);
  const { loading, start: startList } = useLatestLoad(true);
  const { start: startOpen, drop: dropOpen } = useLatestLoad();

  const filtersRef = useRef(filters);
  filtersRef.current = filters;
  const selectedRef = useRef<number | null>(null);
  // What the page shows now, for answers that arrive later: set with the state, not at render.
  const tabRef = useRef(tab);
  const showTab = useCallback((next: TabKey) => {
    tabRef.current = next;
    setTab(next);
  }, []);

  const loadList = useCallback(
    (forTab: TabKey) => {
      setError("");
      return startList(() => fetchList(forTab, filtersRef.current), {
        done: (answer) => {
          setOrders(answer.orders);
          setReviews(answer.reviews);
        },
        failed: (failure) => setError(errorMessage(failure, "订单加载失败")),
      });
    },
    [startList],
  );

  const reloadCurrent = useCallback(() => loadList(tabRef.current), [loadList]);

  /** Opening from the list clears the notice; a re-read after an action keeps it. */
  const open = useCallback(
    (id: number, keepNotice = false) => {
      setSelectedId(id);
      selectedRef.current = id;
      if (!keepNotice) setNotice(NO_NOTICE);
      return startOpen(() => fetchOrder(id), {
        done: (answer) => {
          setOpenOrder(answer.order);
          setFollowUps(answer.followUps);
        },
        failed: (failure) => setError(errorMessage(failure, "订单不存在")),
      });
    },
    [startOpen],
  );

  const switchTab = useCallback(
    (next: TabKey) => {
      dropOpen();
      showTab(next);
      setSubFilter("");
      setSelectedId(null);
      selectedRef.current = null;
      setOpenOrder(undefined);
      setFollowUps([]);
      setSelectedReviewId(null);
      setNotice(NO_NOTICE);
    },
    [dropOpen, showTab],
  );

  // Changes of these reload at once; the search texts wait for Enter or refresh.
  const { preset, onlyMine, customFrom, customTo } = filters;
  useEffect(() => {
    void loadList(tab);
  }, [loadList, tab, preset, onlyMine, customFrom, customTo]);

  const handledFocus = useRef<FocusRequest | null>(null);
  useEffect(() => {
    if (!focus || handledFocus.current === focus) return;
    handledFocus.current = focus;
    if ("orderId" in focus) {
      showTab("following");
      void open(focus.orderId);
    } else if ("reviews" in focus) {
      switchTab("reviews");
    } else {
      switchTab("following");
    }
    onFocusHandled();
  }, [focus, onFocusHandled, open, showTab, switchTab]);

  const showNotice = useCallback((text: string, tone: BannerTone = "ok") => {
    setNotice({ text, tone });
  }, []);

  /** The accept call of the detail's button; it clears the notice first. */
  const requestAccept = useCallback((id: number) => {
    setNotice(NO_NOTICE);
    return acceptOrder(id);
  }, []);

  /**
   * The accept answer, while the accepted order is still shown: "已接单", the following tab (its
   * list is re-read by `changedList`, and once more by the tab change) and the order as accepted.
   */
  const accepted = useCallback(
    (order: Order | undefined) => {
      showNotice("已接单");
      showTab("following");
      if (order) void open(order.id, true);
    },
    [open, showNotice, showTab],
  );

  /** After a change: the order shown now is read again, then the list shown now. */
  const changed = useCallback(async () => {
    if (selectedRef.current !== null) await open(selectedRef.current, true);
    await reloadCurrent();
  }, [open, reloadCurrent]);

  /** A decision on the review shown; the list is re-read by the detail's own refresh. */
  const reviewDone = useCallback(() => setSelectedReviewId(null), []);

  const selectReview = useCallback(
    (id: number) => {
      dropOpen();
      setSelectedReviewId(id);
      setOpenOrder(undefined);
    },
    [dropOpen],
  );

  const created = useCallback(
    (id: number) => {
      const wasFollowing = tabRef.current === "following";
      showTab("following");
      void open(id);
      if (wasFollowing) void loadList("following");
    },
    [loadList, open, showTab],
  );

  return {
    tab,
    orders,
    reviews,
    selectedId,
    openOrder,
    followUps,
    selectedReviewId,
    filters,
    setFilters,
    subFilter,
    setSubFilter,
    loading,
    error,
    notice,
    switchTab,
    reloadCurrent,
    open,
    requestAccept,
    accepted,
    changedList: reloadCurrent,
    changed,
    showNotice,
    reviewDone,
    selectReview,
    created,
  };
}
