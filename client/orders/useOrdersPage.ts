// State and requests of the orders page. Each load carries a sequence number and only the
// latest answer of its kind is applied, so quick clicks always end on the newest request.
import { useCallback, useEffect, useRef, useState } from "react";
import { errorMessage } from "../core/apiError";
import type { FocusRequest } from "./focusRequest";
import type { BannerTone } from "../core/ui/Banner";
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
  const [loading, setLoading] = useState(true);
  const [error, setError] = useState("");
  const [notice, setNotice] = useState<Notice>(NO_NOTICE);

  const listSeq = useRef(0);
  const openSeq = useRef(0);
  const filtersRef = useRef(filters);
  filtersRef.current = filters;
  const selectedRef = useRef<number | null>(null);
  const tabRef = useRef(tab);
  tabRef.current = tab;

  const loadList = useCallback(async (forTab: TabKey) => {
    const seq = ++listSeq.current;
    setLoading(true);
    setError("");
    try {
      const answer = await fetchList(forTab, filtersRef.current);
      if (seq !== listSeq.current) return;
      setOrders(answer.orders);
      setReviews(answer.reviews);
    } catch (failure) {
      if (seq === listSeq.current) setError(errorMessage(failure, "订单加载失败"));
    } finally {
      if (seq === listSeq.current) setLoading(false);
    }
  }, []);

  const reloadCurrent = useCallback(() => loadList(tabRef.current), [loadList]);

  /** Opening from the list clears the notice; a re-read after an action keeps it. */
  const open = useCallback(async (id: number, keepNotice = false) => {
    const seq = ++openSeq.current;
    setSelectedId(id);
    selectedRef.current = id;
    if (!keepNotice) setNotice(NO_NOTICE);
    try {
      const answer = await fetchOrder(id);
      if (seq !== openSeq.current) return;
      setOpenOrder(answer.order);
      setFollowUps(answer.followUps);
    } catch (failure) {
      if (seq === openSeq.current) setError(errorMessage(failure, "订单不存在"));
    }
  }, []);

  const switchTab = useCallback((next: TabKey) => {
    openSeq.current += 1;
    setTab(next);
    setSubFilter("");
    setSelectedId(null);
    selectedRef.current = null;
    setOpenOrder(undefined);
    setFollowUps([]);
    setSelectedReviewId(null);
    setNotice(NO_NOTICE);
  }, []);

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
      setTab("following");
      void open(focus.orderId);
    } else if ("reviews" in focus) {
      switchTab("reviews");
    } else {
      switchTab("following");
    }
    onFocusHandled();
  }, [focus, onFocusHandled, open, switchTab]);

  const showNotice = useCallback((text: string, tone: BannerTone = "ok") => {
    setNotice({ text, tone });
  }, []);

  /** Fails with the backend's error so the detail can show it. */
  const accept = useCallback(
    async (id: number) => {
      setNotice(NO_NOTICE);
      const accepted = await acceptOrder(id);
      showNotice("已接单");
      await loadList("following");
      setTab("following");
      if (accepted) await open(accepted.id, true);
    },
    [loadList, open, showNotice],
  );

  const changed = useCallback(async () => {
    if (selectedRef.current !== null) await open(selectedRef.current, true);
    await reloadCurrent();
  }, [open, reloadCurrent]);

  const reviewDone = useCallback(() => {
    setSelectedReviewId(null);
    void reloadCurrent();
  }, [reloadCurrent]);

  const selectReview = useCallback((id: number) => {
    openSeq.current += 1;
    setSelectedReviewId(id);
    setOpenOrder(undefined);
  }, []);

  const created = useCallback(
    (id: number) => {
      const wasFollowing = tabRef.current === "following";
      setTab("following");
      void open(id);
      if (wasFollowing) void loadList("following");
    },
    [loadList, open],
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
    accept,
    changed,
    showNotice,
    reviewDone,
    selectReview,
    created,
  };
}
