import { announcementDetailLine, type Announcement } from "./announcement";

export function AnnouncementDetail({ item, onHide }: { item: Announcement; onHide: () => void }) {
  return (
    <article className="msg-detail">
      <p className="muted-line">{announcementDetailLine(item)}</p>
      <h2 className="msg-detail-title">{item.title}</h2>
      <p className="kept-lines">{item.body}</p>
      <div className="msg-actions">
        <button type="button" onClick={onHide}>
          不再显示
        </button>
      </div>
    </article>
  );
}
