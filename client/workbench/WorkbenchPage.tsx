import { useCallback, useEffect, useState } from "react";
import { AddressBookScreen } from "../contacts/addressBook/AddressBookScreen";
import { LeadPoolScreen } from "../contacts/leads/LeadPoolScreen";
import type { LeadStart } from "../contacts/leads/leadStart";
import type { Session } from "../core/session";
import { AttendanceView } from "./attendance/AttendanceView";
import { KnowledgeScreen } from "./knowledge/KnowledgeScreen";
import { WorkbenchHome } from "./home/WorkbenchHome";
import { MemosScreen } from "./memos/MemosScreen";
import { PerformanceView } from "./performance/PerformanceView";
import type { WorkbenchModuleId } from "./modules";
import { TeamScreen } from "./team/TeamScreen";
import { followTodo, type TodoOpeners } from "./todos/followTodo";
import type { TodoItem } from "./todos/todoItem";
import { TodoLaneView } from "./todos/TodoLaneView";
import {
  initialWorkbench,
  leadStartKey,
  showAddressBook,
  showHome,
  showLane,
  showLeadPool,
  showModule,
} from "./workbenchView";
import "./workbench.css";

export type WorkbenchPageProps = {
  session: Session;
  leadJump: LeadStart | null;
  onLeadJumpHandled: () => void;
  openOrder: (orderId: number) => void;
  openFollowing: () => void;
  openReviews: () => void;
};

export function WorkbenchPage(props: WorkbenchPageProps) {
  const { session, leadJump, onLeadJumpHandled, openOrder, openFollowing, openReviews } = props;
  const [state, setState] = useState(() => initialWorkbench(leadJump));

  useEffect(() => {
    if (!leadJump) return;
    setState((shown) => showLeadPool(shown, leadJump));
    onLeadJumpHandled();
  }, [leadJump, onLeadJumpHandled]);

  const openModule = useCallback(
    (module: WorkbenchModuleId) => setState((shown) => showModule(shown, module)),
    [],
  );
  const back = useCallback(() => setState(showHome), []);
  const openers: TodoOpeners = {
    openLead: (start: LeadStart) => setState((shown) => showLeadPool(shown, start)),
    openContact: (focus: number | null) => setState((shown) => showAddressBook(shown, focus)),
    openOrder,
    openFollowing,
    openReviews,
  };

  switch (state.view) {
    case "home":
      return (
        <WorkbenchHome
          isManager={session.isManager}
          onOpenModule={openModule}
          onOpenTodo={(item: TodoItem) => followTodo(item, openers)}
          onOpenLane={(lane) => setState((shown) => showLane(shown, lane))}
        />
      );
    case "lane":
      return (
        <TodoLaneView
          session={session}
          lane={state.lane}
          {...openers}
          openModule={openModule}
          onBack={back}
        />
      );
    case "leads":
      // The lead pool and the address book lay out their own list-and-detail pages.
      return (
        <LeadPoolScreen
          key={leadStartKey(state.leadStart)}
          session={session}
          start={state.leadStart}
          onBack={back}
        />
      );
    case "contacts":
      return (
        <AddressBookScreen
          key={String(state.contactFocus)}
          isManager={session.isManager}
          focusContactId={state.contactFocus}
          openOrder={openOrder}
          onBack={back}
        />
      );
    case "perf":
      return <PerformanceView onBack={back} openOrder={openOrder} />;
    case "memo":
      return <MemosScreen onBack={back} />;
    case "checkin":
      return <AttendanceView onBack={back} />;
    case "team":
      return <TeamScreen onBack={back} openReviews={openReviews} />;
    case "knowledge":
      return <KnowledgeScreen onBack={back} />;
  }
}
