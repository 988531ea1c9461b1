import { formatTimestamp } from "../core/time";
import { EmptyText } from "../core/ui/EmptyText";
import { MessageRow } from "./MessageRow";
import { notificationHeading, notificationTag, type Notification } from "./notification";

type NotificationRowsProps = {
  items: Notification[];
  selectedId: number | null;
  onOpen: (n: Notification) => void;
  onDelete: (n: Notification) => void;
};

export function NotificationRows({ items, selectedId, onOpen, onDelete }: NotificationRowsProps) {
  if (items.length === 0) return <EmptyText>没有通知</EmptyText>;
  return (
    <ul className="msg-rows">
      {items.map((n) => {
        const tag = notificationTag(n);
        return (
          <MessageRow key={n.id} selected={n.id === selectedId} onOpen={() => onOpen(n)}>
            <div className="msg-row-head">
              <span className="msg-row-title">{notificationHeading(n)}</span>
              <span className={`msg-tag${tag.unread ? " msg-tag-bad" : ""}`}>{tag.text}</span>
              <button
                type="button"
                className="msg-small msg-bad"
                onClick={(e) => {
                  e.stopPropagation();
                  onDelete(n);
                }}
              >
                删除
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
