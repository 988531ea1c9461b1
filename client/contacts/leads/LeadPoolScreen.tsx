import type { Session } from "../../core/session";
import type { LeadStart } from "../../core/shell/navigation";

export type LeadPoolScreenProps = {
  session: Session;
  /** The screen is created afresh (keyed) whenever this changes. */
  start: LeadStart;
  onBack: () => void;
};

export function LeadPoolScreen(_props: LeadPoolScreenProps) {
  return <h1 className="page-title">货主线索</h1>;
}
