// Enabling rules and checks of the two password forms on the Mine page.
import { PIN_MIN_LENGTH, PIN_RULE_MESSAGE, pinFollowsRule } from "../lock/pinRule";

export const LOGIN_PASSWORD_MIN_LENGTH = 6;

export type PasswordFields = { current: string; next: string; confirm: string };

export const EMPTY_FIELDS: PasswordFields = { current: "", next: "", confirm: "" };

export function canSavePin(f: PasswordFields): boolean {
  return f.current !== "" && f.next.length >= PIN_MIN_LENGTH && f.confirm === f.next;
}

export function canSaveLoginPassword(f: PasswordFields): boolean {
  return (
    f.current !== "" && [...f.next].length >= LOGIN_PASSWORD_MIN_LENGTH && f.confirm === f.next
  );
}

/** What stops a lock-password change before any call, or empty text. */
export function pinChangeProblem(f: PasswordFields): string {
  if (!pinFollowsRule(f.next)) return PIN_RULE_MESSAGE;
  if (f.next.trim() !== f.confirm.trim()) return "两次新锁屏密码不一致";
  return "";
}

export function loginChangeProblem(f: PasswordFields): string {
  return f.next === f.confirm ? "" : "两次新密码不一致";
}
