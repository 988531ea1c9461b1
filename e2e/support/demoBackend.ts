// The demo backend on its fixed loopback port, freshly seeded for each
// scenario file, with its test hooks switched on.
import { spawn, type ChildProcess } from "node:child_process";
import { createWriteStream, mkdirSync, readFileSync } from "node:fs";
import { request } from "node:https";
import path from "node:path";
import { BACKEND_BINARY, BACKEND_LISTEN, DEV_DIR, LOGS_DIR } from "./paths";

export type DemoBackend = {
  /** GET or POST one of the backend's test hooks; answers its JSON. */
  hook(method: "GET" | "POST", name: string, body?: object): Promise<Record<string, unknown>>;
  /** How many login calls the backend has received. */
  loginCalls(): Promise<number>;
  stop(): Promise<void>;
};

/** Starts the backend; `db` defaults to a fresh in-memory database. Unless
 * kept, the seeded announcements and the leads that raise the lead popups
 * are set aside, so that no start-up popup covers the screens a scenario is
 * about. */
export async function startDemoBackend(
  logName: string,
  db = ":memory:",
  { keepAnnouncements = false, keepLeadPopups = false } = {},
): Promise<DemoBackend> {
  mkdirSync(LOGS_DIR, { recursive: true });
  const child = spawn(
    BACKEND_BINARY,
    [
      "--listen",
      BACKEND_LISTEN,
      "--cert",
      path.join(DEV_DIR, "tls/cert.pem"),
      "--key",
      path.join(DEV_DIR, "tls/key.pem"),
      "--envelope-key",
      path.join(DEV_DIR, "envelope.key"),
      "--db",
      db,
      "--test-hooks",
    ],
    { stdio: ["ignore", "pipe", "pipe"] },
  );
  child.stderr?.pipe(createWriteStream(path.join(LOGS_DIR, `${logName}-backend.log`)));
  await waitForOrigin(child);
  const ca = readFileSync(path.join(DEV_DIR, "tls/cert.pem"));
  await callHook(ca, "POST", "quiet-start", { keepAnnouncements, keepLeadPopups });
  return {
    hook: (method, name, body) => callHook(ca, method, name, body),
    loginCalls: async () => Number((await callHook(ca, "GET", "login-calls")).count),
    stop: () => stopProcess(child),
  };
}

function waitForOrigin(child: ChildProcess): Promise<void> {
  return new Promise((resolve, reject) => {
    let seen = "";
    child.stdout?.on("data", (chunk: Buffer) => {
      seen += chunk.toString();
      if (seen.includes("https://")) resolve();
    });
    child.once("exit", (code) => reject(new Error(`demo backend exited with ${code}`)));
  });
}

function callHook(
  ca: Buffer,
  method: string,
  name: string,
  body?: object,
): Promise<Record<string, unknown>> {
  const [host, port] = BACKEND_LISTEN.split(":");
  const payload = body ? JSON.stringify(body) : "";
  return new Promise((resolve, reject) => {
    const req = request(
      {
        host,
        port,
        method,
        path: `/__test/${name}`,
        ca,
        headers: { "content-type": "application/json" },
      },
      (res) => {
        let text = "";
        res.on("data", (chunk: Buffer) => (text += chunk.toString()));
        res.on("end", () => {
          if ((res.statusCode ?? 0) >= 300)
            reject(new Error(`hook ${name}: ${res.statusCode} ${text}`));
          else resolve(JSON.parse(text) as Record<string, unknown>);
        });
      },
    );
    req.on("error", reject);
    req.end(payload);
  });
}

export function stopProcess(child: ChildProcess): Promise<void> {
  if (child.exitCode !== null || child.signalCode !== null) return Promise.resolve();
  return new Promise((resolve) => {
    child.once("exit", () => resolve());
    child.kill("SIGTERM");
  });
}
