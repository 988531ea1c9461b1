import { EmptyText } from "../core/ui/EmptyText";
import { announcementKindLabel, announcementRowFoot, type Announcement } from "./announcement";
import { MessageRow } from "./MessageRow";

type AnnouncementRowsProps = {
  items: Announcement[];
  selectedId: number | null;
  onOpen: (a: Announcement) => void;
};

export function AnnouncementRows({ items, selectedId, onOpen }: AnnouncementRowsProps) {
  if (items.length === 0) return <EmptyText>暂无公告</EmptyText>;
  return (
    <ul className="msg-rows">
      {items.map((a, index) => (
        // The backend may list an id twice: the position keeps the rows apart.
        <MessageRow
          key={`${index}:${a.id}`}
          selected={a.id === selectedId}
          onOpen={() => onOpen(a)}
        >
          <div className="msg-row-head">
            <span className="msg-row-title">{a.title || "公告"}</span>
            <span className="msg-tag">{announcementKindLabel(a.kind)}</span>
          </div>
          {a.body && <p className="msg-row-body">{a.body}</p>}
          <p className="muted-line">{announcementRowFoot(a)}</p>
        </MessageRow>
      ))}
    </ul>
  );
}
