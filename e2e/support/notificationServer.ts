// The suite's own desktop notification service on the session bus: it records
// every notification the app sends, as the desktop would show it.
import { spawn } from "node:child_process";
import { createInterface } from "node:readline";
import { stopProcess } from "./demoBackend";
import { NOTIFICATION_SERVER_BINARY } from "./paths";

export type ShownNotification = { appName: string; summary: string; body: string; id: number };

export type NotificationServer = {
  shown: ShownNotification[];
  /** Waits until a notification with this summary and body arrives; answers it. */
  waitFor(summary: string, body: string, timeoutMs: number): Promise<ShownNotification>;
  stop(): Promise<void>;
};

export async function startNotificationServer(): Promise<NotificationServer> {
  const child = spawn(NOTIFICATION_SERVER_BINARY, [], { stdio: ["ignore", "pipe", "inherit"] });
  const shown: ShownNotification[] = [];
  const lines = createInterface({ input: child.stdout! });
  await new Promise<void>((resolve, reject) => {
    child.once("exit", (code) => reject(new Error(`notification server exited with ${code}`)));
    lines.on("line", (line) => {
      const event = JSON.parse(line) as ShownNotification & { event: string };
      if (event.event === "ready") resolve();
      else shown.push(event);
    });
  });
  return {
    shown,
    async waitFor(summary, body, timeoutMs) {
      const deadline = Date.now() + timeoutMs;
      for (;;) {
        const found = shown.find((n) => n.summary === summary && n.body === body);
        if (found) return found;
        if (Date.now() > deadline) throw new Error(`no notification "${summary}" / "${body}"`);
        await new Promise((resolve) => setTimeout(resolve, 250));
      }
    },
    stop: () => stopProcess(child),
  };
}
