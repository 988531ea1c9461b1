import { useRef, useState } from "react";
import type { Session } from "../core/session";
import type { FocusRequest } from "./focusRequest";
import { Banner } from "../core/ui/Banner";
import { EmptyText } from "../core/ui/EmptyText";
import { OrderDetail } from "./detail/OrderDetail";
import { OrderEntryDialog } from "./entry/OrderEntryDialog";
import { FilterBlock } from "./list/FilterBlock";
import { OrderList } from "./list/OrderList";
import { visibleTabs } from "./list/orderTabs";
import { ReviewDetail } from "./reviews/ReviewDetail";
import { ReviewList } from "./reviews/ReviewList";
import { useOrdersPage } from "./useOrdersPage";
import "./orders.css";

export type OrdersPageProps = {
  session: Session;
  focus: FocusRequest | null;
  onFocusHandled: () => void;
};

export function OrdersPage({ session, focus, onFocusHandled }: OrdersPageProps) {
  const page = useOrdersPage(focus, onFocusHandled);
  const [entryOpen, setEntryOpen] = useState(false);
  const listColumnRef = useRef<HTMLElement>(null);
  const inReviews = page.tab === "reviews";
  const review = page.reviews.find((r) => r.id === page.selectedReviewId);

  return (
    <div className="orders-page">
      <header className="orders-header">
        <h1 className="page-title">订单</h1>
        <div className="orders-header-actions">
          <button type="button" onClick={() => void page.reloadCurrent()} disabled={page.loading}>
            {page.loading ? "刷新中…" : "刷新"}
          </button>
          <button type="button" className="primary" onClick={() => setEntryOpen(true)}>
            录入订单
          </button>
        </div>
      </header>
      <div className="orders-tabs" role="tablist" aria-label="订单分类">
        {visibleTabs(session.isManager).map((tab) => (
          <button
            key={tab.key}
            type="button"
            role="tab"
            aria-selected={page.tab === tab.key}
            className={page.tab === tab.key ? "orders-tab current" : "orders-tab"}
            onClick={() => page.switchTab(tab.key)}
          >
            {tab.label}
          </button>
        ))}
      </div>
      {(page.error || page.notice.text) && (
        <div className="orders-banners">
          {page.error && <Banner tone="bad">{page.error}</Banner>}
          {page.notice.text && <Banner tone={page.notice.tone}>{page.notice.text}</Banner>}
        </div>
      )}
      <div className="list-detail orders-split">
        <section ref={listColumnRef} className="orders-list-column" aria-label="订单列表">
          {inReviews ? (
            <ReviewList
              reviews={page.reviews}
              loading={page.loading}
              selectedId={page.selectedReviewId}
              onSelect={page.selectReview}
            />
          ) : (
            <>
              <FilterBlock
                filters={page.filters}
                onChange={page.setFilters}
                onSubmit={() => void page.reloadCurrent()}
              />
              <OrderList
                tab={page.tab}
                orders={page.orders}
                loading={page.loading}
                subFilter={page.subFilter}
                onSubFilter={page.setSubFilter}
                selectedId={page.selectedId}
                onOpen={page.open}
                scrollerRef={listColumnRef}
              />
            </>
          )}
        </section>
        <section className="orders-detail-pane" aria-label="详情">
          {inReviews ? (
            review ? (
              <ReviewDetail
                key={review.id}
                review={review}
                onDone={page.reviewDone}
                onChanged={page.changedList}
                onNotice={page.showNotice}
              />
            ) : (
              <EmptyText>从左侧选择一条审批</EmptyText>
            )
          ) : page.openOrder ? (
            <OrderDetail
              key={page.openOrder.id}
              order={page.openOrder}
              followUps={page.followUps}
              onAccept={page.requestAccept}
              onAccepted={page.accepted}
              onListChanged={page.changedList}
              onChanged={page.changed}
              onNotice={page.showNotice}
            />
          ) : (
            <EmptyText>从左侧选择一张订单</EmptyText>
          )}
        </section>
      </div>
      {entryOpen && (
        <OrderEntryDialog
          onClose={() => setEntryOpen(false)}
          onCreated={(id) => {
            setEntryOpen(false);
            page.created(id);
          }}
        />
      )}
    </div>
  );
}
