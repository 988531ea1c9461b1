// "稍后" and "去跟进" hold the warning back until the window is next hidden. The shell unmounts
// the warning under the lock overlay, so the dismissal lives here rather than in the view.
import { listenWindowVisibility } from "../../core/windowVisibility";

let dismissed = false;
let listening = false;

export function dismissWarning(): void {
  if (!listening) {
    listening = true;
    listenWindowVisibility((visible) => {
      if (!visible) dismissed = false;
    });
  }
  dismissed = true;
}

export function warningDismissed(): boolean {
  return dismissed;
}
