import { useCallback, useState } from "react";
import { errorMessage } from "../core/apiError";
import { useRecordAction } from "../core/screen/hooks";
import { useDesktopLocked } from "../account/lock/desktopLocked";
import type { Session } from "../core/session";
import { dueLeadStart, returningLeadsStart, type LeadStart } from "../contacts/leads/leadStart";
import type { FocusRequest } from "../orders/focusRequest";
import { MessagesPage, MinePage, OrdersPage, WorkbenchPage } from "./pageSlots";
import { AppointmentDuePopup, LeadReturnWarning, NoticePopup } from "./popupSlots";
import { SideRail, type PageId } from "./SideRail";
import { useBadgePoll } from "./useBadgePoll";
import { toggleWorkStatus } from "./workStatus";
import "./shell.css";

type AppShellProps = {
  session: Session;
  onSession: (session: Session) => void;
  onLogout: () => void;
};

export function AppShell({ session, onSession, onLogout }: AppShellProps) {
  const [page, setPage] = useState<PageId>("orders");
  const [focus, setFocus] = useState<FocusRequest | null>(null);
  const [leadJump, setLeadJump] = useState<LeadStart | null>(null);
  const [noticesDone, setNoticesDone] = useState(false);
  const [warningVisible, setWarningVisible] = useState(true);
  const work = useRecordAction("shell");
  const [workError, setWorkError] = useState("");
  const badges = useBadgePoll(session.token);
  const locked = useDesktopLocked();

  const focusOrders = useCallback((request: FocusRequest) => {
    setFocus(request);
    setPage("orders");
  }, []);
  const openOrder = useCallback((orderId: number) => focusOrders({ orderId }), [focusOrders]);
  const openFollowing = useCallback(() => focusOrders({ following: true }), [focusOrders]);
  const openReviews = useCallback(() => focusOrders({ reviews: true }), [focusOrders]);
  const openLeadPool = useCallback((start: LeadStart) => {
    setLeadJump(start);
    setPage("workbench");
  }, []);
  const openLeads = useCallback(
    (channel: string) => openLeadPool(returningLeadsStart(channel)),
    [openLeadPool],
  );
  const openDueLead = useCallback(
    (leadId: number) => openLeadPool(dueLeadStart(leadId)),
    [openLeadPool],
  );
  const clearFocus = useCallback(() => setFocus(null), []);
  const clearLeadJump = useCallback(() => setLeadJump(null), []);
  const finishNotices = useCallback(() => setNoticesDone(true), []);

  // The new Session is handed on regardless; the root drops it once this session has ended.
  function toggleWork() {
    void work.run("toggle", async () => onSession(await toggleWorkStatus(session)), {
      done: () => setWorkError(""),
      failed: (failure) => setWorkError(errorMessage(failure, "切换失败")),
    });
  }

  return (
    <div className="app-shell">
      <SideRail
        page={page}
        onPage={setPage}
        badges={badges}
        session={session}
        onToggleWork={toggleWork}
        workBusy={work.isRunning("toggle")}
        workError={workError}
      />
      <main className="stage">
        {page === "orders" && (
          <OrdersPage session={session} focus={focus} onFocusHandled={clearFocus} />
        )}
        {page === "workbench" && (
          <WorkbenchPage
            session={session}
            leadJump={leadJump}
            onLeadJumpHandled={clearLeadJump}
            openOrder={openOrder}
            openFollowing={openFollowing}
            openReviews={openReviews}
          />
        )}
        {page === "messages" && (
          <MessagesPage
            isManager={session.isManager}
            openOrder={openOrder}
            openReviews={openReviews}
            openLeads={openLeads}
          />
        )}
        {page === "mine" && (
          <MinePage session={session} onSession={onSession} onLogout={onLogout} />
        )}
      </main>
      <NoticePopup onDone={finishNotices} />
      {noticesDone && !locked && (
        <LeadReturnWarning onVisibleChange={setWarningVisible} onOpen={openLeads} />
      )}
      {noticesDone && !warningVisible && <AppointmentDuePopup onOpenLead={openDueLead} />}
    </div>
  );
}
