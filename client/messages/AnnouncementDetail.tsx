import { announcementDetailLine, type Announcement } from "./announcement";

type AnnouncementDetailProps = { item: Announcement; hiding: boolean; onHide: () => void };

export function AnnouncementDetail({ item, hiding, onHide }: AnnouncementDetailProps) {
  return (
    <article className="msg-detail">
      <p className="muted-line">{announcementDetailLine(item)}</p>
      <h2 className="msg-detail-title">{item.title}</h2>
      <p className="kept-lines">{item.body}</p>
      <div className="msg-actions">
        <button type="button" disabled={hiding} onClick={onHide}>
          {hiding ? "提交中…" : "不再显示"}
        </button>
      </div>
    </article>
  );
}
