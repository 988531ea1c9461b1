import { useState } from "react";
import { apiRequest } from "../../core/api";
import { errorMessage } from "../../core/apiError";
import { useRecordAction } from "../../core/screen/hooks";
import { Banner } from "../../core/ui/Banner";
import { SubPageHeader } from "../../core/ui/SubPageHeader";
import { approveBody, type Review } from "../../orders/review";
import type { DispatchDemand } from "./dispatchDemand";
import { DispatchTab } from "./DispatchTab";
import { MembersTab } from "./MembersTab";
import { ReviewsTab } from "./ReviewsTab";
import { reviewTabLabel, type TeamMember } from "./team";
import { useTeamData } from "./useTeamData";
import "./team.css";

type TeamTab = "reviews" | "dispatch" | "members";

type TeamScreenProps = { onBack: () => void; openReviews: () => void };

export function TeamScreen({ onBack, openReviews }: TeamScreenProps) {
  const { data, error, setError, reload } = useTeamData();
  const [tab, setTab] = useState<TeamTab>("reviews");
  const [reasons, setReasons] = useState<Record<number, string>>({});
  const [chosen, setChosen] = useState<Record<number, number>>({});
  const action = useRecordAction("team");

  /** Runs one action; success reloads everything, failure goes to the error line. */
  function act(tag: string, send: () => Promise<unknown>, fallback: string) {
    void action.run(tag, send, {
      failed: (failure) => setError(errorMessage(failure, fallback)),
      refresh: reload,
    });
  }

  const approve = (review: Review) =>
    act(
      `approve-${review.id}`,
      () => apiRequest("POST", `/reviews/${review.id}/approve`, { body: approveBody(review) }),
      "审批失败",
    );
  // The reason goes out as typed; the button is enabled only when it is more than blanks.
  const reject = (review: Review) =>
    act(
      `reject-${review.id}`,
      () =>
        apiRequest("POST", `/reviews/${review.id}/reject`, {
          body: { type: review.reviewType, reason: reasons[review.id] ?? "" },
        }),
      "驳回失败",
    );
  const assign = (demand: DispatchDemand, employeeId: number) =>
    act(
      `assign-${demand.id}`,
      () =>
        apiRequest("POST", "/employee/dispatch/assign", {
          body: { demandId: demand.id, employeeId },
        }),
      "分配失败",
    );
  const releaseLock = (member: TeamMember) =>
    act(
      `unlock-${member.id}`,
      () => apiRequest("POST", `/employee/subordinates/${member.id}/device-lock/reset`, {}),
      "解除失败",
    );

  const tabs: [TeamTab, string][] = [
    ["reviews", reviewTabLabel(data.reviews.length)],
    ["dispatch", "配单"],
    ["members", "下级"],
  ];

  return (
    <div className="wb-page team-page">
      <SubPageHeader title="团队管理" onBack={onBack} />
      <div className="wb-tabs" role="tablist">
        {tabs.map(([id, label]) => (
          <button
            key={id}
            type="button"
            role="tab"
            aria-selected={id === tab}
            className={id === tab ? "wb-tab selected" : "wb-tab"}
            onClick={() => setTab(id)}
          >
            {label}
          </button>
        ))}
      </div>
      {error !== "" && <Banner tone="bad">{error}</Banner>}
      {tab === "reviews" && (
        <ReviewsTab
          reviews={data.reviews}
          reasons={reasons}
          onReason={(id, reason) => setReasons((typed) => ({ ...typed, [id]: reason }))}
          action={action}
          onApprove={approve}
          onReject={reject}
          openReviews={openReviews}
        />
      )}
      {tab === "dispatch" && (
        <DispatchTab
          demands={data.demands}
          subordinates={data.subordinates}
          chosen={chosen}
          onChoose={(demandId, employeeId) =>
            setChosen((shown) => {
              const next = { ...shown };
              if (employeeId === null) delete next[demandId];
              else next[demandId] = employeeId;
              return next;
            })
          }
          action={action}
          onAssign={assign}
        />
      )}
      {tab === "members" && (
        <MembersTab team={data.team} action={action} onReleaseLock={releaseLock} />
      )}
    </div>
  );
}
