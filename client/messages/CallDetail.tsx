import {
  callDetailLine,
  callDetailValues,
  callOpensOrder,
  callPartyName,
  type CallLogEntry,
} from "./callLog";

type CallDetailProps = {
  item: CallLogEntry;
  busy: boolean;
  onRedial: () => void;
  openOrder: (orderId: number) => void;
};

export function CallDetail({ item, busy, onRedial, openOrder }: CallDetailProps) {
  return (
    <article className="msg-detail">
      <p className="muted-line">{callDetailLine(item)}</p>
      <h2 className="msg-detail-title">{callPartyName(item)}</h2>
      <dl className="msg-values">
        {callDetailValues(item).map(([label, value]) => (
          <div key={label}>
            <dt>{label}</dt>
            <dd>{value}</dd>
          </div>
        ))}
      </dl>
      <div className="msg-actions">
        {item.canRedial && (
          <button type="button" className="primary" disabled={busy} onClick={onRedial}>
            {busy ? "提交中…" : "复制号码"}
          </button>
        )}
        {callOpensOrder(item) && (
          <button type="button" onClick={() => openOrder(item.orderId)}>
            打开订单
          </button>
        )}
      </div>
    </article>
  );
}
