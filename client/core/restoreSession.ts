import { apiRequest } from "./api";
import { normalizeSession, saveSession, type Session } from "./session";

/** Refreshes the stored Session through GET /auth/me; any failure goes to the caller. */
export async function restoreSession(stored: Session): Promise<Session> {
  const answer = await apiRequest("GET", "/auth/me", { token: stored.token });
  const session = normalizeSession(answer, stored);
  await saveSession(session);
  return session;
}
