import { useState } from "react";
import { errorMessage } from "../../core/apiError";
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
  onClaimed: () => void;
  onError: (text: string) => void;
};

export function LeadPane({ lead, channel, clock, onClaimed, onError }: LeadPaneProps) {
  const [claiming, setClaiming] = useState(false);
  const oldShipper = isOldShipperChannel(channel);

  async function claim() {
    setClaiming(true);
    try {
      await claimLead(lead.id);
      onClaimed();
    } catch (failure) {
      onError(errorMessage(failure, "认领失败"));
    }
    setClaiming(false);
  }

  return (
    <article className="lead-pane">
      <h3 className="lead-pane-name">{leadDisplayName(lead)}</h3>
      <p className="lead-pane-line">{oldShipper ? OLD_SHIPPER_PANE_LINE : claimLeadLine(lead)}</p>
      {lead.remark !== "" && <p className="lead-pane-remark">{lead.remark}</p>}
      {canShowClaim(lead) && (
        <button type="button" className="primary" disabled={claiming} onClick={() => void claim()}>
          {claiming ? "提交中…" : "认领"}
        </button>
      )}
      {oldShipper && <OldShipperCard key={lead.id} leadId={lead.id} clock={clock} />}
    </article>
  );
}
