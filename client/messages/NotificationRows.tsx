import { formatTimestamp } from "../core/time";
import { EmptyText } from "../core/ui/EmptyText";
import { MessageRow } from "./MessageRow";
import { notificationHeading, notificationTag, type Notification } from "./notification";

type NotificationRowsProps = {
  items: Notification[];
  selectedId: number | null;
  onOpen: (n: Notification) => void;
  onDelete: (n: Notification) => void;
  deleting: (id: number) => boolean;
};

export function NotificationRows(props: NotificationRowsProps) {
  const { items, selectedId, onOpen, onDelete, deleting } = props;
  if (items.length === 0) return <EmptyText>没有通知</EmptyText>;
  return (
    <ul className="msg-rows">
      {items.map((n, index) => {
        const tag = notificationTag(n);
        return (
          // The backend may list an id twice: the position keeps the rows apart.
          <MessageRow
            key={`${index}:${n.id}`}
            selected={n.id === selectedId}
            onOpen={() => onOpen(n)}
          >
            <div className="msg-row-head">
              <span className="msg-row-title">{notificationHeading(n)}</span>
              <span className={`msg-tag${tag.unread ? " msg-tag-bad" : ""}`}>{tag.text}</span>
              <button
                type="button"
                className="msg-small msg-bad"
                disabled={deleting(n.id)}
                onClick={(e) => {
                  e.stopPropagation();
                  onDelete(n);
                }}
              >
                {deleting(n.id) ? "提交中…" : "删除"}
              </button>
            </div>
            {n.body && <p className="msg-row-body">{n.body}</p>}
            <p className="muted-line">{formatTimestamp(n.createdAt)}</p>
          </MessageRow>
        );
      })}
    </ul>
  );
}
