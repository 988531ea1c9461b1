import { useState } from "react";
import { Banner } from "../../core/ui/Banner";
import { ReclaimCountdownText } from "../leads/ReclaimCountdownText";
import type { SecondClock } from "../leads/secondClock";
import { CardDeals, CardRoutes } from "./CardDeals";
import { CardPhone } from "./CardPhone";
import { dealSummaryLine, feedbackNote, showsFeedbackForm } from "./cardTexts";
import { writeClipboardText } from "../platform/clipboard";
import { FeedbackForm } from "./FeedbackForm";
import { useOldShipperCard } from "./useOldShipperCard";
import "./oldShipper.css";

type OldShipperCardProps = { leadId: number; clock: SecondClock };

/** Everything for the call to an old shipper; keyed by lead, so each lead starts a fresh form. */
export function OldShipperCard({ leadId, clock }: OldShipperCardProps) {
  const { card, loadError, reload } = useOldShipperCard(leadId);
  const [error, setError] = useState("");
  const [success, setSuccess] = useState("");

  async function copy(digits: string) {
    if (await writeClipboardText(digits)) {
      setError("");
      setSuccess(`号码已复制：${digits}`);
    } else {
      setSuccess("");
      setError("复制失败，请手动选中号码");
    }
  }

  const errorText = error || loadError;
  if (!card) return loadError ? <Banner tone="bad">{loadError}</Banner> : null;
  const note = feedbackNote(card);
  const messages = (
    <>
      {errorText !== "" && <Banner tone="bad">{errorText}</Banner>}
      {success !== "" && <Banner tone="ok">{success}</Banner>}
    </>
  );
  return (
    <section className="old-shipper-card" aria-label="老货主卡片">
      <h3 className="card-name">{card.name}</h3>
      <ReclaimCountdownText
        reclaimKind={card.reclaimKind}
        reclaimAt={card.reclaimAt}
        clock={clock}
        size="large"
      />
      <p className="card-summary">{dealSummaryLine(card)}</p>
      <CardPhone card={card} onCopy={(digits) => void copy(digits)} />
      <CardRoutes card={card} />
      <CardDeals card={card} />
      {note !== null && <p className="card-feedback-note">{note}</p>}
      {showsFeedbackForm(card) ? (
        <FeedbackForm
          leadId={leadId}
          card={card}
          messages={messages}
          setError={setError}
          setSuccess={setSuccess}
          onSent={reload}
        />
      ) : (
        messages
      )}
    </section>
  );
}
