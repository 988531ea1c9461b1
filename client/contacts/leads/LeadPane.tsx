import { errorMessage } from "../../core/apiError";
import { useRecordAction } from "../../core/screen/hooks";
import { OldShipperCard } from "../oldShipper/OldShipperCard";
import { claimLead } from "./claimLead";
import { canShowClaim, leadDisplayName, type Lead } from "./lead";
import { isOldShipperChannel } from "./leadChannel";
import { OLD_SHIPPER_PANE_LINE, claimLeadLine } from "./leadTexts";
import type { SecondClock } from "./secondClock";

type LeadPaneProps = {
  lead: Lead;
  channel: string;
  clock: SecondClock;
  /** Loads the list shown now; runs after a claim even once another lead is shown. */
  onClaimed: () => void;
  onError: (text: string) => void;
};

/** The screen keys the pane by the lead's id: a claim's failure lands only on its own lead. */
export function LeadPane({ lead, channel, clock, onClaimed, onError }: LeadPaneProps) {
  const claiming = useRecordAction(lead.id);
  const oldShipper = isOldShipperChannel(channel);

  function claim() {
    void claiming.run("claim", () => claimLead(lead.id), {
      failed: (failure) => onError(errorMessage(failure, "认领失败")),
      refresh: onClaimed,
    });
  }

  return (
    <article className="lead-pane">
      <h3 className="lead-pane-name">{leadDisplayName(lead)}</h3>
      <p className="lead-pane-line">{oldShipper ? OLD_SHIPPER_PANE_LINE : claimLeadLine(lead)}</p>
      {lead.remark !== "" && <p className="lead-pane-remark">{lead.remark}</p>}
      {canShowClaim(lead) && (
        <button type="button" className="primary" disabled={claiming.busy} onClick={claim}>
          {claiming.isRunning("claim") ? "提交中…" : "认领"}
        </button>
      )}
      {oldShipper && <OldShipperCard key={lead.id} leadId={lead.id} clock={clock} />}
    </article>
  );
}
