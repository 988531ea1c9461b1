// The old-shipper card call and the feedback call.
import { apiRequest } from "../../core/api";
import type { FeedbackBody } from "./cardTexts";
import { readOldShipperCard, type OldShipperCard } from "./oldShipperCard";

/** The card, or undefined when the answer holds none. */
export async function loadOldShipperCard(leadId: number): Promise<OldShipperCard | undefined> {
  return readOldShipperCard(await apiRequest("GET", `/leads/a/${leadId}`));
}

export async function sendFeedback(leadId: number, body: FeedbackBody): Promise<void> {
  await apiRequest("POST", `/leads/a/${leadId}/feedback`, { body });
}
