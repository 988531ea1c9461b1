import { useEffect, useState } from "react";
import { errorMessage } from "../../core/apiError";
import { useLatestLoad } from "../../core/screen/hooks";
import { Banner } from "../../core/ui/Banner";
import { Dialog } from "../../core/ui/Dialog";
import { EmptyText } from "../../core/ui/EmptyText";
import { postWithDevice } from "../contactApi";
import { rowKeys } from "../rowKeys";
import {
  readRelatedOrders,
  relatedOrderRoute,
  relatedOrdersDialogTitle,
  relatedOrderTitle,
  type RelatedOrder,
} from "../relatedOrders";

type RelatedOrdersDialogProps = {
  contactId: number;
  contactName: string;
  openOrder: (orderId: number) => void;
  onClose: () => void;
};

export function RelatedOrdersDialog({
  contactId,
  contactName,
  openOrder,
  onClose,
}: RelatedOrdersDialogProps) {
  const [orders, setOrders] = useState<RelatedOrder[] | null>(null);
  const [error, setError] = useState("");

  const { start } = useLatestLoad();

  useEffect(() => {
    void start(() => postWithDevice("/contacts/related-orders", { id: contactId }), {
      done: (answer) => setOrders(readRelatedOrders(answer)),
      failed: (failure) => setError(errorMessage(failure, "加载失败")),
    });
  }, [start, contactId]);

  const keys = rowKeys(orders ?? [], (order) => order.id);
  return (
    <Dialog title={relatedOrdersDialogTitle(contactName)} onClose={onClose}>
      <p className="muted">只显示你自己名下、和这个号码有关的订单。</p>
      {error && <Banner tone="bad">{error}</Banner>}
      {orders === null && !error && <EmptyText>加载中…</EmptyText>}
      {orders?.length === 0 && !error && <EmptyText>没有你名下与这个号码关联的订单。</EmptyText>}
      {orders && orders.length > 0 && (
        <ul className="related-orders">
          {orders.map((order, index) => (
            <li key={keys[index]}>
              <button type="button" className="related-order" onClick={() => openOrder(order.id)}>
                <span className="related-order-head">
                  <span className="related-order-no">{relatedOrderTitle(order)}</span>
                  {order.statusLabel && <span className="tag">{order.statusLabel}</span>}
                </span>
                <span>{relatedOrderRoute(order)}</span>
                {order.shipperName && <span className="muted">{order.shipperName}</span>}
              </button>
            </li>
          ))}
        </ul>
      )}
    </Dialog>
  );
}
