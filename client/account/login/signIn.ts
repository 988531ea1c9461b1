import { apiRequest } from "../../core/api";
import { getDeviceProfile } from "../../core/device";
import { normalizeSession, saveSession, type Session } from "../../core/session";

/** Signs in on this computer and stores the new Session. */
export async function signIn(account: string, password: string): Promise<Session> {
  const device = await getDeviceProfile();
  const answer = await apiRequest("POST", "/auth/login", {
    body: { username: account.trim(), password, deviceId: device.id, deviceName: device.name },
    // A refused sign-in must never log anybody out.
    token: null,
  });
  const session = normalizeSession(answer);
  if (session.token === "") throw new Error("登录失败");
  await saveSession(session);
  return session;
}
