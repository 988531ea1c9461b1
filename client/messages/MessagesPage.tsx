import { useState } from "react";
import { errorMessage } from "../core/apiError";
import { useRecordAction } from "../core/screen/hooks";
import { Banner } from "../core/ui/Banner";
import { EmptyText } from "../core/ui/EmptyText";
import { markSeen, type Announcement } from "./announcement";
import { AnnouncementDetail } from "./AnnouncementDetail";
import { AnnouncementRows } from "./AnnouncementRows";
import { CallDetail } from "./CallDetail";
import { CallFilters } from "./CallFilters";
import {
  effectiveScope,
  filterByParty,
  type CallLogEntry,
  type CallScope,
  type PartyFilter,
} from "./callLog";
import { CallRows } from "./CallRows";
import { copyToClipboard } from "./clipboard";
import {
  clearNotifications,
  deleteNotification,
  hideAnnouncement,
  markAnnouncementSeen,
  readAllNotifications,
  readNotificationOnServer,
  redialCall,
  saveWorkPhone,
} from "./messagesApi";
import { markRead, type Notification } from "./notification";
import { NotificationDetail } from "./NotificationDetail";
import { NotificationRows } from "./NotificationRows";
import { listView, useMessageLists, type MessagesTab } from "./useMessageLists";
import { WorkPhoneForm } from "./WorkPhoneForm";
import "./messages.css";

const TABS: [MessagesTab, string][] = [
  ["inbox", "通知"],
  ["announce", "公告"],
  ["calls", "通话"],
];

const NOTHING_SELECTED: Record<MessagesTab, string> = {
  inbox: "选择一条通知",
  announce: "选择一条公告",
  calls: "选择一条通话",
};

export type MessagesPageProps = {
  isManager: boolean;
  openOrder: (orderId: number) => void;
  openReviews: () => void;
  openLeads: (channel: string) => void;
};

export function MessagesPage({ isManager, openOrder, openReviews, openLeads }: MessagesPageProps) {
  const [tab, setTab] = useState<MessagesTab>("inbox");
  const [chosenScope, setScope] = useState<CallScope>("mine");
  const [party, setParty] = useState<PartyFilter>("");
  const [confirmation, setConfirmation] = useState("");
  const scope = effectiveScope(chosenScope, isManager);
  const lists = useMessageLists(tab, scope);
  const { selectedId, setSelectedId, setError } = lists;
  // Answers land only while the list they were sent from is shown; one call per button at a time.
  const action = useRecordAction(listView(tab, scope));

  function run<T>(tag: string, send: () => Promise<T>, done: (answer: T) => void, fallback = "") {
    void action.run(tag, send, {
      done,
      // Without a fallback the call fails silently and changes nothing.
      failed: fallback ? (failure) => setError(errorMessage(failure, fallback)) : undefined,
    });
  }

  function openNotification(n: Notification) {
    setSelectedId(n.id);
    if (n.isRead) return;
    run(
      `read:${n.id}`,
      () => readNotificationOnServer(n.id),
      () => lists.setNotifications((list) => markRead(list, n.id)),
    );
  }

  function removeNotification(n: Notification) {
    setError("");
    run(
      `delete:${n.id}`,
      () => deleteNotification(n.id),
      () => {
        lists.setNotifications((list) => list.filter((item) => item.id !== n.id));
        setSelectedId((id) => (id === n.id ? null : id));
      },
      "删除失败",
    );
  }

  const readAll = () =>
    run("readAll", readAllNotifications, () =>
      lists.setNotifications((list) => markRead(list, null)),
    );

  const clearAll = () =>
    run("clearAll", clearNotifications, () => {
      lists.setNotifications([]);
      setSelectedId(null);
    });

  function openAnnouncement(a: Announcement) {
    setSelectedId(a.id);
    if (a.seen) return;
    run(
      `seen:${a.id}`,
      () => markAnnouncementSeen(a.id),
      () => lists.setAnnouncements((list) => markSeen(list, a.id)),
    );
  }

  function hide(a: Announcement) {
    setError("");
    run(
      `hide:${a.id}`,
      () => hideAnnouncement(a.id),
      () => {
        lists.setAnnouncements((list) => list.filter((item) => item.id !== a.id));
        setSelectedId(null);
      },
      "隐藏失败",
    );
  }

  function saveWorkPhoneField() {
    setError("");
    setConfirmation("");
    run(
      "workPhone",
      () => saveWorkPhone(lists.workPhone),
      (phone) => {
        lists.setWorkPhone(phone);
        setConfirmation("工作手机已保存");
      },
      "保存失败",
    );
  }

  function redial(c: CallLogEntry) {
    setError("");
    run(
      `redial:${c.id}`,
      async () => {
        const digits = await redialCall(c.id);
        await copyToClipboard(digits);
        return digits;
      },
      (digits) => setConfirmation(`已复制 ${digits}`),
      "回拨失败",
    );
  }

  function chooseParty(next: PartyFilter) {
    setParty(next);
    setSelectedId(null);
  }

  const shownCalls = filterByParty(lists.calls, party);
  let rows;
  let detail;
  if (tab === "inbox") {
    const item = lists.notifications.find((n) => n.id === selectedId);
    rows = (
      <NotificationRows
        items={lists.notifications}
        selectedId={selectedId}
        onOpen={openNotification}
        onDelete={removeNotification}
        deleting={(id) => action.isRunning(`delete:${id}`)}
      />
    );
    detail = item && (
      <NotificationDetail
        item={item}
        openOrder={openOrder}
        openReviews={openReviews}
        openLeads={openLeads}
        deleting={action.isRunning(`delete:${item.id}`)}
        onDelete={() => removeNotification(item)}
      />
    );
  } else if (tab === "announce") {
    const item = lists.announcements.find((a) => a.id === selectedId);
    rows = (
      <AnnouncementRows
        items={lists.announcements}
        selectedId={selectedId}
        onOpen={openAnnouncement}
      />
    );
    detail = item && (
      <AnnouncementDetail
        item={item}
        hiding={action.isRunning(`hide:${item.id}`)}
        onHide={() => hide(item)}
      />
    );
  } else {
    const item = shownCalls.find((c) => c.id === selectedId);
    rows = (
      <>
        <WorkPhoneForm
          value={lists.workPhone}
          onChange={lists.setWorkPhone}
          busy={action.isRunning("workPhone")}
          onSave={saveWorkPhoneField}
        />
        <CallFilters
          isManager={isManager}
          scope={scope}
          onScope={setScope}
          party={party}
          onParty={chooseParty}
        />
        <CallRows items={shownCalls} selectedId={selectedId} onOpen={(c) => setSelectedId(c.id)} />
      </>
    );
    detail = item && (
      <CallDetail
        item={item}
        busy={action.isRunning(`redial:${item.id}`)}
        onRedial={() => redial(item)}
        openOrder={openOrder}
      />
    );
  }

  return (
    <div className="messages-page">
      <header className="msg-header">
        <h1 className="page-title">消息</h1>
        {tab === "inbox" && (
          <div className="msg-actions">
            <button type="button" disabled={action.isRunning("readAll")} onClick={readAll}>
              {action.isRunning("readAll") ? "提交中…" : "全部已读"}
            </button>
            <button type="button" disabled={action.isRunning("clearAll")} onClick={clearAll}>
              {action.isRunning("clearAll") ? "提交中…" : "清空"}
            </button>
          </div>
        )}
      </header>
      <div className="msg-tabs" role="tablist">
        {TABS.map(([id, label]) => (
          <button
            key={id}
            type="button"
            role="tab"
            aria-selected={tab === id}
            className={`msg-tab${tab === id ? " chosen" : ""}`}
            onClick={() => setTab(id)}
          >
            {label}
          </button>
        ))}
      </div>
      {lists.error && <Banner tone="bad">{lists.error}</Banner>}
      {confirmation && <Banner tone="ok">{confirmation}</Banner>}
      <div className="msg-split">
        <section className="msg-list">{rows}</section>
        <section className="msg-pane">
          {detail ?? <EmptyText>{NOTHING_SELECTED[tab]}</EmptyText>}
        </section>
      </div>
    </div>
  );
}
