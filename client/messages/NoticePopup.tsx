import { useEffect, useState } from "react";
import { errorMessage } from "../core/apiError";
import { useLatestLoad, useRecordAction } from "../core/screen/hooks";
import { useLatest } from "../core/useLatest";
import { Banner } from "../core/ui/Banner";
import { Dialog } from "../core/ui/Dialog";
import {
  noticePopupButton,
  noticePopupByline,
  noticePopupTitle,
  type Announcement,
} from "./announcement";
import { listUnseenAnnouncements, markAnnouncementSeen } from "./messagesApi";
import "./messages.css";

export type NoticePopupProps = { onDone: () => void };

/** Walks through the announcements not yet seen on this computer, then reports done. */
export function NoticePopup({ onDone }: NoticePopupProps) {
  const [queue, setQueue] = useState<Announcement[]>([]);
  const [error, setError] = useState("");
  const { start } = useLatestLoad();
  const action = useRecordAction("notices");
  const doneRef = useLatest(onDone);

  useEffect(() => {
    void start(listUnseenAnnouncements, {
      done: (unseen) => {
        if (unseen.length === 0) doneRef.current();
        else setQueue(unseen);
      },
      failed: () => doneRef.current(),
    });
  }, [start, doneRef]);

  const current = queue[0];
  if (!current) return null;
  const busy = action.isRunning("acknowledge");

  // Keys and clicks that arrive before a re-render shows the busy state send nothing more.
  function acknowledge() {
    setError("");
    void action.run("acknowledge", () => markAnnouncementSeen(current.id), {
      done: () => {
        if (queue.length === 1) doneRef.current();
        setQueue(queue.slice(1));
      },
      failed: (failure) => setError(errorMessage(failure, "暂时无法标记已读")),
    });
  }

  return (
    <Dialog title={noticePopupTitle(queue.length)} onClose={acknowledge}>
      <div className="notice-popup">
        <h3 className="notice-title">{current.title}</h3>
        <p className="muted-line">{noticePopupByline(current)}</p>
        {current.body && <p className="kept-lines">{current.body}</p>}
        {error && <Banner tone="bad">{error}</Banner>}
        <button type="button" className="primary notice-next" disabled={busy} onClick={acknowledge}>
          {noticePopupButton(queue.length, busy)}
        </button>
      </div>
    </Dialog>
  );
}
