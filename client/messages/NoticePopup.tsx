import { useEffect, useRef, useState } from "react";
import { errorMessage } from "../core/apiError";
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
  const [busy, setBusy] = useState(false);
  const alive = useRef(true);
  // Keys and clicks can arrive before a re-render shows the busy state.
  const busyRef = useRef(false);
  const doneRef = useRef(onDone);
  useEffect(() => {
    doneRef.current = onDone;
  });

  useEffect(() => {
    alive.current = true;
    listUnseenAnnouncements().then(
      (unseen) => {
        if (!alive.current) return;
        if (unseen.length === 0) doneRef.current();
        else setQueue(unseen);
      },
      () => {
        if (alive.current) doneRef.current();
      },
    );
    return () => {
      alive.current = false;
    };
  }, []);

  const current = queue[0];
  if (!current) return null;

  async function acknowledge() {
    if (busyRef.current) return;
    busyRef.current = true;
    setError("");
    setBusy(true);
    try {
      await markAnnouncementSeen(current.id);
      if (!alive.current) return;
      if (queue.length === 1) doneRef.current();
      setQueue(queue.slice(1));
    } catch (failure) {
      if (alive.current) setError(errorMessage(failure, "暂时无法标记已读"));
    }
    busyRef.current = false;
    if (alive.current) setBusy(false);
  }

  return (
    <Dialog title={noticePopupTitle(queue.length)} onClose={() => void acknowledge()}>
      <div className="notice-popup">
        <h3 className="notice-title">{current.title}</h3>
        <p className="muted-line">{noticePopupByline(current)}</p>
        {current.body && <p className="kept-lines">{current.body}</p>}
        {error && <Banner tone="bad">{error}</Banner>}
        <button
          type="button"
          className="primary notice-next"
          disabled={busy}
          onClick={() => void acknowledge()}
        >
          {noticePopupButton(queue.length, busy)}
        </button>
      </div>
    </Dialog>
  );
}
