import type { Session } from "../core/session";
import type { FocusRequest, LeadStart } from "./navigation";

export type OrdersPageProps = {
  session: Session;
  focus: FocusRequest | null;
  onFocusHandled: () => void;
};

export type WorkbenchPageProps = {
  session: Session;
  leadJump: LeadStart | null;
  onLeadJumpHandled: () => void;
  openOrder: (orderId: number) => void;
  openFollowing: () => void;
  openReviews: () => void;
};

export type MessagesPageProps = {
  isManager: boolean;
  openOrder: (orderId: number) => void;
  openReviews: () => void;
  openLeads: (channel: string) => void;
};

export type MinePageProps = {
  session: Session;
  onSession: (session: Session) => void;
  onLogout: () => void;
};

export type NoticePopupProps = { onDone: () => void };

export type LeadReturnWarningProps = {
  onVisibleChange: (visible: boolean) => void;
  onOpen: (channel: string) => void;
};

export type AppointmentDuePopupProps = { onOpenLead: (leadId: number) => void };
