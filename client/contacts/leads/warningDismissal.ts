// "稍后" and "去跟进" hold the warning back until the window is next hidden. The shell unmounts
// the warning under the lock overlay, so the dismissal lives here rather than in the view; it
// belongs to the session, so the next sign-in sees the warning again.
import { sessionState } from "../../core/sessionState";
import { listenWindowVisibility } from "../../core/windowVisibility";

const dismissal = sessionState(() => ({ dismissed: false }));
let listening = false;

export function dismissWarning(): void {
  if (!listening) {
    listening = true;
    listenWindowVisibility((visible) => {
      if (!visible) dismissal().dismissed = false;
    });
  }
  dismissal().dismissed = true;
}

export function warningDismissed(): boolean {
  return dismissal().dismissed;
}
