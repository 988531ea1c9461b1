import { sessionName, type Session } from "../core/session";
import { MANUAL_LOCK_EVENT } from "../core/windowEvents";
import { badgeText } from "../core/ui/badgeText";
import type { BadgeCounts } from "./badges";
import { RailIcon, type RailIconName } from "./RailIcons";

export type PageId = RailIconName;

const PAGES: { id: PageId; label: string; badge?: keyof BadgeCounts }[] = [
  { id: "orders", label: "订单", badge: "pending" },
  { id: "workbench", label: "工作台", badge: "workbench" },
  { id: "messages", label: "消息", badge: "message" },
  { id: "mine", label: "我的" },
];

type SideRailProps = {
  page: PageId;
  onPage: (page: PageId) => void;
  badges: BadgeCounts;
  session: Session;
  onToggleWork: () => void;
  workBusy: boolean;
  workError: string;
};

export function SideRail(props: SideRailProps) {
  const { page, onPage, badges, session, onToggleWork, workBusy, workError } = props;
  const accepting = session.workStatus === "accepting";
  return (
    <nav className="side-rail">
      <div className="rail-brand">
        <span className="rail-mark" aria-hidden="true">
          运
        </span>
        <span className="rail-brand-text">
          <span className="rail-brand-name">Varnik</span>
          <span className="rail-brand-sub">电脑端</span>
        </span>
      </div>
      <ul className="rail-pages">
        {PAGES.map(({ id, label, badge }) => {
          const selected = id === page;
          const count = badge ? badgeText(badges[badge]) : "";
          return (
            <li key={id}>
              <button
                type="button"
                className={`rail-page${selected ? " selected" : ""}`}
                aria-current={selected ? "page" : undefined}
                onClick={() => onPage(id)}
              >
                <RailIcon name={id} filled={selected} />
                <span className="rail-label">{label}</span>
                {count && <span className="rail-badge">{count}</span>}
              </button>
            </li>
          );
        })}
      </ul>
      <div className="rail-foot">
        <button
          type="button"
          className="rail-lock"
          onClick={() => window.dispatchEvent(new Event(MANUAL_LOCK_EVENT))}
        >
          锁屏
        </button>
        <button
          type="button"
          className={`rail-work${accepting ? " accepting" : ""}`}
          disabled={workBusy}
          onClick={onToggleWork}
        >
          <span className="rail-work-status">
            {workBusy ? "提交中…" : accepting ? "接单中" : "休息中"}
          </span>
          <span className="rail-work-name">{sessionName(session)}</span>
        </button>
        {workError && (
          <div className="rail-work-error" role="alert">
            {workError}
          </div>
        )}
      </div>
    </nav>
  );
}
