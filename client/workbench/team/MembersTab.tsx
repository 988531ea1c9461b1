import type { Action } from "../../core/screen/hooks";
import { StatTile } from "../../core/ui/StatTile";
import { rowKeys } from "../rowKeys";
import { deviceLockText, type Team, type TeamMember } from "./team";

type MembersTabProps = {
  team: Team;
  action: Pick<Action, "busy" | "isRunning">;
  onReleaseLock: (member: TeamMember) => void;
};

export function MembersTab({ team, action, onReleaseLock }: MembersTabProps) {
  const { figures, members } = team;
  const keys = rowKeys(members.map((member) => member.id));
  return (
    <>
      <div className="wb-tiles">
        <StatTile label="今日成交" value={figures.todayDealCount} />
        <StatTile label="本月成交" value={figures.monthDealCount} />
        <StatTile label="待接" value={figures.pendingAccept} />
        <StatTile label="跟单中" value={figures.following} />
      </div>
      <table className="team-table">
        <thead>
          <tr>
            <th>员工</th>
            <th>待接</th>
            <th>跟单</th>
            <th>设备锁</th>
            <th aria-label="操作" />
          </tr>
        </thead>
        <tbody>
          {members.map((member, i) => (
            <tr key={keys[i]}>
              <td>{member.displayName}</td>
              <td>{member.pendingAccept}</td>
              <td>{member.following}</td>
              <td>{deviceLockText(member)}</td>
              <td>
                {member.deviceLockEnabled && (
                  <button
                    type="button"
                    disabled={action.busy}
                    onClick={() => onReleaseLock(member)}
                  >
                    {action.isRunning(`unlock-${member.id}`) ? "提交中…" : "解除设备锁"}
                  </button>
                )}
              </td>
            </tr>
          ))}
        </tbody>
      </table>
    </>
  );
}
