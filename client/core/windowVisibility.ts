// The host's word that the main window was hidden (minimised) or shown again.
import { listenHost } from "./host";
import { asFlag, asObject } from "./values";

export const WINDOW_VISIBILITY_EVENT = "window-visibility";

/** Calls `handler` with true when the window is shown again and false when it is hidden. */
export function listenWindowVisibility(handler: (visible: boolean) => void): () => void {
  return listenHost(WINDOW_VISIBILITY_EVENT, (payload) =>
    handler(asFlag(asObject(payload)?.visible)),
  );
}
