// The lock mark keeps a locked desktop locked across a restart of the program.
import { LOCKED_KEY } from "../../core/storageKeys";

export function isLockMarked(): boolean {
  return localStorage.getItem(LOCKED_KEY) !== null;
}

export function markLocked(locked: boolean): void {
  if (locked) localStorage.setItem(LOCKED_KEY, "1");
  else localStorage.removeItem(LOCKED_KEY);
}
