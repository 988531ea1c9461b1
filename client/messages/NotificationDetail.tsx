import { notificationJumps, notificationKindLabel, type Notification } from "./notification";

type NotificationDetailProps = {
  item: Notification;
  openOrder: (orderId: number) => void;
  openReviews: () => void;
  openLeads: (channel: string) => void;
  deleting: boolean;
  onDelete: () => void;
};

export function NotificationDetail(props: NotificationDetailProps) {
  const { item, openOrder, openReviews, openLeads, deleting, onDelete } = props;
  const jumps = notificationJumps(item);
  return (
    <article className="msg-detail">
      <p className="muted-line">
        {item.categoryLabel} · {notificationKindLabel(item.kind)}
      </p>
      <h2 className="msg-detail-title">{item.title}</h2>
      <p className="kept-lines">{item.body}</p>
      <div className="msg-actions">
        {jumps.order && (
          <button type="button" className="primary" onClick={() => openOrder(item.refId)}>
            打开订单
          </button>
        )}
        {jumps.reviews && (
          <button type="button" className="primary" onClick={() => openReviews()}>
            去审批
          </button>
        )}
        {jumps.leads && (
          <button type="button" className="primary" onClick={() => openLeads("a")}>
            去跟进
          </button>
        )}
        <button type="button" className="msg-bad" disabled={deleting} onClick={onDelete}>
          {deleting ? "提交中…" : "删除这条"}
        </button>
      </div>
    </article>
  );
}
