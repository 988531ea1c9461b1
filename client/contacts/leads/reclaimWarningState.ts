// The three states of the lead-return warning and what moves it between them.
import type { ReclaimDue } from "./reclaimWarning";
import { shouldShowReclaimWarning } from "./reclaimWarning";

export type WarningState =
  | { kind: "hidden" }
  | { kind: "showing"; due: ReclaimDue }
  /** "稍后" or "去跟进" was pressed: nothing shows until the window is hidden and shown again. */
  | { kind: "dismissed" };

export const HIDDEN: WarningState = { kind: "hidden" };

/** A check's outcome (undefined for a failure) shows the warning unless it was dismissed. */
export function afterCheck(state: WarningState, due: ReclaimDue | undefined): WarningState {
  if (state.kind === "dismissed") return state;
  return due && shouldShowReclaimWarning(due) ? { kind: "showing", due } : HIDDEN;
}

/** Hiding the window ends a dismissal; a warning on show stays. */
export function afterWindowHidden(state: WarningState): WarningState {
  return state.kind === "dismissed" ? HIDDEN : state;
}

/** Showing the window checks again unless dismissed. */
export function checksOnWindowShown(state: WarningState): boolean {
  return state.kind !== "dismissed";
}
