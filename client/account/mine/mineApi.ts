// Backend calls of the Mine page.
import { apiRequest } from "../../core/api";
import { getDeviceProfile } from "../../core/device";
import { saveChangedSession, type DeviceLock, type Session } from "../../core/session";
import { asObject, asText } from "../../core/values";

// Only the boolean true counts here, unlike the tolerant reading of a sign-in answer.
export function readDeviceLockAnswer(answer: unknown): DeviceLock {
  const lock = asObject(asObject(answer)?.deviceLock) ?? {};
  return {
    enabled: lock.enabled === true,
    deviceName: asText(lock.deviceName),
    thisDevice: lock.thisDevice === true,
  };
}

/** Binds the account to this computer or frees it; answers the stored, updated Session. */
export async function switchDeviceLock(session: Session): Promise<Session> {
  const profile = await getDeviceProfile();
  const answer = await apiRequest("POST", "/auth/device-lock", {
    body: {
      enabled: !session.deviceLock.enabled,
      deviceId: profile.id,
      deviceName: profile.name,
    },
  });
  const updated = { ...session, deviceLock: readDeviceLockAnswer(answer) };
  await saveChangedSession(updated);
  return updated;
}

export async function changeLoginPassword(oldPassword: string, newPassword: string): Promise<void> {
  const profile = await getDeviceProfile();
  await apiRequest("POST", "/auth/password", {
    body: { oldPassword, newPassword, deviceId: profile.id },
  });
}
