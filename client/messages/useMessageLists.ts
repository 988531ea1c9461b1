import { useEffect, useState } from "react";
import { errorMessage } from "../core/apiError";
import { useLatestLoad } from "../core/screen/hooks";
import type { Announcement } from "./announcement";
import type { CallLogEntry, CallScope } from "./callLog";
import { fetchWorkPhone, listAnnouncements, listCalls, listNotifications } from "./messagesApi";
import type { Notification } from "./notification";

export type MessagesTab = "inbox" | "announce" | "calls";

/** The tab and scope a list was loaded for: an action's answer lands only while it is shown. */
export function listView(tab: MessagesTab, scope: CallScope): string {
  return tab === "calls" ? `calls:${scope}` : tab;
}

type Loaded =
  | { tab: "inbox"; notifications: Notification[] }
  | { tab: "announce"; announcements: Announcement[] }
  | {
      tab: "calls";
      calls: PromiseSettledResult<CallLogEntry[]>;
      phone: PromiseSettledResult<string>;
    };

async function loadTab(tab: MessagesTab, scope: CallScope): Promise<Loaded> {
  if (tab === "inbox") return { tab, notifications: await listNotifications() };
  if (tab === "announce") return { tab, announcements: await listAnnouncements() };
  // Both at once; whichever loaded is kept when the other fails.
  const [calls, phone] = await Promise.allSettled([listCalls(scope), fetchWorkPhone()]);
  return { tab, calls, phone };
}

/** The page's lists and error; each tab or scope change loads afresh and clears the selection. */
export function useMessageLists(tab: MessagesTab, scope: CallScope) {
  const [notifications, setNotifications] = useState<Notification[]>([]);
  const [announcements, setAnnouncements] = useState<Announcement[]>([]);
  const [calls, setCalls] = useState<CallLogEntry[]>([]);
  const [workPhone, setWorkPhone] = useState("");
  const [selectedId, setSelectedId] = useState<number | null>(null);
  const [error, setError] = useState("");
  // One load for whatever tab is shown: a quick tab switch drops the earlier answers.
  const { start } = useLatestLoad(true);

  useEffect(() => {
    const fail = (failure: unknown) => setError(errorMessage(failure, "加载失败"));
    setError("");
    setSelectedId(null);
    void start(() => loadTab(tab, scope), {
      done: (loaded) => {
        if (loaded.tab === "inbox") setNotifications(loaded.notifications);
        else if (loaded.tab === "announce") setAnnouncements(loaded.announcements);
        else {
          if (loaded.calls.status === "fulfilled") setCalls(loaded.calls.value);
          if (loaded.phone.status === "fulfilled") setWorkPhone(loaded.phone.value);
          const failed = [loaded.calls, loaded.phone].find(
            (r): r is PromiseRejectedResult => r.status === "rejected",
          );
          if (failed) fail(failed.reason);
        }
      },
      failed: fail,
    });
  }, [start, tab, scope]);

  return {
    notifications,
    setNotifications,
    announcements,
    setAnnouncements,
    calls,
    workPhone,
    setWorkPhone,
    selectedId,
    setSelectedId,
    error,
    setError,
  };
}
