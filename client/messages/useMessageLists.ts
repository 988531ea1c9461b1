import { useEffect, useState } from "react";
import { errorMessage } from "../core/apiError";
import type { Announcement } from "./announcement";
import type { CallLogEntry, CallScope } from "./callLog";
import { fetchWorkPhone, listAnnouncements, listCalls, listNotifications } from "./messagesApi";
import type { Notification } from "./notification";

export type MessagesTab = "inbox" | "announce" | "calls";

/** The page's lists and error; each tab or scope change loads afresh and clears the selection. */
export function useMessageLists(tab: MessagesTab, scope: CallScope) {
  const [notifications, setNotifications] = useState<Notification[]>([]);
  const [announcements, setAnnouncements] = useState<Announcement[]>([]);
  const [calls, setCalls] = useState<CallLogEntry[]>([]);
  const [workPhone, setWorkPhone] = useState("");
  const [selectedId, setSelectedId] = useState<number | null>(null);
  const [error, setError] = useState("");

  useEffect(() => {
    // Only the latest load may fill the page: a quick tab switch drops the earlier answers.
    let latest = true;
    const current = () => latest;
    const fail = (failure: unknown) => {
      if (current()) setError(errorMessage(failure, "加载失败"));
    };
    setError("");
    setSelectedId(null);
    if (tab === "inbox") {
      listNotifications().then((list) => {
        if (current()) setNotifications(list);
      }, fail);
    } else if (tab === "announce") {
      listAnnouncements().then((list) => {
        if (current()) setAnnouncements(list);
      }, fail);
    } else {
      listCalls(scope).then((list) => {
        if (current()) setCalls(list);
      }, fail);
      fetchWorkPhone().then((phone) => {
        if (current()) setWorkPhone(phone);
      }, fail);
    }
    return () => {
      latest = false;
    };
  }, [tab, scope]);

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
