// The host's native save dialog is a GTK window outside the web view: answer it through X.
import { execFileSync } from "node:child_process";
import { mkdirSync } from "node:fs";
import path from "node:path";
import { SHOTS_DIR } from "./paths";

const DIALOG_TIMEOUT_MS = 20_000;

function xdotool(...args: string[]): string {
  return execFileSync("xdotool", args, { timeout: DIALOG_TIMEOUT_MS }).toString().trim();
}

/** Waits for the dialog with this title and gives it the keyboard. */
export function focusDialog(title: string): void {
  const window = xdotool("search", "--sync", "--name", `^${title}$`).split("\n")[0]!;
  xdotool("windowfocus", "--sync", window);
}

/** The whole X screen, dialogs included, as a PNG in the shots folder. */
export function screenshotScreen(name: string): string {
  mkdirSync(SHOTS_DIR, { recursive: true });
  const file = path.join(SHOTS_DIR, `${name}.png`);
  execFileSync("import", ["-window", "root", file], { timeout: DIALOG_TIMEOUT_MS });
  console.log(`screenshot: ${file}`);
  return file;
}

/** Types the full path into the focused save dialog's name field and saves. */
export function saveAs(filePath: string): void {
  xdotool("key", "--clearmodifiers", "ctrl+a");
  xdotool("type", "--delay", "15", filePath);
  xdotool("key", "Return");
}
