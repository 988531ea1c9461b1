// Backend calls of the desktop lock.
import { apiRequest } from "../../core/api";
import { ApiError } from "../../core/apiError";
import { PIN_RULE_MESSAGE, pinFollowsRule } from "./pinRule";

function requireRule(pin: string): void {
  if (!pinFollowsRule(pin)) throw new ApiError(0, PIN_RULE_MESSAGE);
}

/** True only when the backend says the account has a lock password. */
export async function fetchLockStatus(token: string): Promise<boolean> {
  const answer = await apiRequest("GET", "/auth/desktop-lock", { token });
  return (answer as { desktopLockSet?: unknown } | null)?.desktopLockSet === true;
}

export async function setFirstPin(pin: string): Promise<void> {
  requireRule(pin);
  await apiRequest("POST", "/auth/desktop-lock", { body: { pin: pin.trim() } });
}

export async function verifyPin(pin: string): Promise<void> {
  await apiRequest("POST", "/auth/desktop-lock/verify", { body: { pin: pin.trim() } });
}

export async function changePin(oldPin: string, newPin: string): Promise<void> {
  requireRule(newPin);
  await apiRequest("POST", "/auth/desktop-lock/change", {
    body: { oldPin: oldPin.trim(), newPin: newPin.trim() },
  });
}

export async function resetPin(loginPassword: string, newPin: string): Promise<void> {
  requireRule(newPin);
  await apiRequest("POST", "/auth/desktop-lock/reset", {
    body: { loginPassword, newPin: newPin.trim() },
  });
}
