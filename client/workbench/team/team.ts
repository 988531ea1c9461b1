// The team's figures and members (GET "/employee/team").
import { asNumber, asObject, asObjectList, asText } from "../../core/values";

export type TeamFigures = {
  todayDealCount: number;
  monthDealCount: number;
  pendingAccept: number;
  following: number;
};

export type TeamMember = {
  id: number;
  displayName: string;
  deviceLockEnabled: boolean;
  pendingAccept: number;
  following: number;
};

export type Team = { figures: TeamFigures; members: TeamMember[] };

export function readTeam(answer: unknown): Team {
  const x = asObject(answer);
  const team = asObject(x?.team);
  return {
    figures: {
      todayDealCount: asNumber(asObject(team?.today)?.dealCount),
      monthDealCount: asNumber(asObject(team?.month)?.dealCount),
      pendingAccept: asNumber(team?.pendingAccept),
      following: asNumber(team?.following),
    },
    members: asObjectList(x?.items).flatMap((item) => {
      const id = asNumber(item.id);
      if (id <= 0) return [];
      return [
        {
          id,
          displayName: asText(item.displayName),
          // Only a real true: releasing a lock that is not there would mislead the manager.
          deviceLockEnabled: item.deviceLockEnabled === true,
          pendingAccept: asNumber(item.pendingAccept),
          following: asNumber(item.following),
        },
      ];
    }),
  };
}

export function deviceLockText(member: Pick<TeamMember, "deviceLockEnabled">): string {
  return member.deviceLockEnabled ? "已锁" : "未锁";
}

/** "审核 " with the number of reviews, nothing after the blank when there are none. */
export function reviewTabLabel(reviewCount: number): string {
  return reviewCount > 0 ? `审核 ${reviewCount}` : "审核 ";
}

export function reviewExplanation(review: { summary: string; invalidReasonLabel: string }): string {
  return review.summary || review.invalidReasonLabel;
}

export function canReject(reason: string): boolean {
  return reason.trim() !== "";
}
