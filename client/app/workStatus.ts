import { apiRequest } from "../core/api";
import { saveChangedSession, type Session } from "../core/session";
import { asObject, asText } from "../core/values";

/** Flips accepting and resting on the backend, then stores the Session with the new status. */
export async function toggleWorkStatus(session: Session): Promise<Session> {
  const requested = session.workStatus === "accepting" ? "resting" : "accepting";
  const answer = await apiRequest("POST", "/me/work-status", { body: { workStatus: requested } });
  const workStatus = asText(asObject(answer)?.workStatus) || requested;
  const updated = { ...session, workStatus };
  await saveChangedSession(updated);
  return updated;
}
