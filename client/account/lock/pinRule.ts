// The lock password: 4 to 8 decimal digits, kept by the backend and following the account.
export const PIN_MAX_LENGTH = 8;
export const PIN_MIN_LENGTH = 4;
export const PIN_RULE_MESSAGE = "锁屏密码需要 4–8 位数字";

/** What a lock-password field keeps of the typed text: digits only, at most 8. */
export function pinInput(typed: string): string {
  return typed.replace(/\D/g, "").slice(0, PIN_MAX_LENGTH);
}

export function pinFollowsRule(pin: string): boolean {
  return /^\d{4,8}$/.test(pin.trim());
}

/** A failed check whose message carries either marker means the lock password was wrong. */
export function isWrongPinMessage(message: string): boolean {
  return message.includes("锁屏密码不对") || message.includes("400");
}
