import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { loadSession } from "../core/session";
import { AppRoot } from "./AppRoot";
import { applyCareSetting } from "../account/mine/careSetting";
import "../core/look.css";

/**
 * The last steps of loading the UI: larger text, then the stored local reminders (started, not
 * awaited), then the root. The reminders come from outside the core so it depends on no feature.
 */
export async function startUp(container: HTMLElement, rearmReminders: () => void): Promise<void> {
  applyCareSetting();
  try {
    rearmReminders();
  } catch {
    // A broken reminder list must never keep the window empty.
  }
  const stored = await loadSession();
  createRoot(container).render(
    <StrictMode>
      <AppRoot stored={stored} />
    </StrictMode>,
  );
}
