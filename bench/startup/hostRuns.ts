// Starts of the real host: in benchmark mode for the login screen, and driven
// through WebDriver into the shell.
import { spawn } from "node:child_process";
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { startDemoBackend, stopProcess } from "../../e2e/support/demoBackend";
import { setFirstPin, signIn, waitForUsableShell } from "../../e2e/support/flows";
import { APP_BINARY } from "../../e2e/support/paths";
import { processesOf } from "../../e2e/support/processes";
import { quitQuietly, startAppLauncher } from "../../e2e/support/webKitDriver";
import { sleep } from "./figures";
import { allGone, descendantsAndSelf, treeMemory, type Memory } from "./processMemory";

export type LoginRun = { firstPaintMs: number; memory: Memory };

async function waitForFile(file: string, timeoutMs: number): Promise<string> {
  const deadline = Date.now() + timeoutMs;
  while (Date.now() < deadline) {
    if (existsSync(file)) return readFileSync(file, "utf8");
    await sleep(10);
  }
  throw new Error(`no ${file} after ${timeoutMs} ms`);
}

/** One start in benchmark mode, with its own empty data and runtime folders. */
export async function hostLoginRun(idleMs: number): Promise<LoginRun> {
  const folder = mkdtempSync(path.join(tmpdir(), "varnik-bench-"));
  const runtime = path.join(folder, "runtime");
  mkdirSync(runtime, { mode: 0o700 });
  const firstPaintFile = path.join(folder, "first-paint");
  const env: NodeJS.ProcessEnv = {
    ...process.env,
    VARNIK_FIRST_PAINT_FILE: firstPaintFile,
    XDG_DATA_HOME: path.join(folder, "data"),
    XDG_RUNTIME_DIR: runtime,
  };
  delete env.VARNIK_AUTOMATION;
  const app = spawn(APP_BINARY, [], { env, stdio: "ignore" });
  try {
    const firstPaintMs = Number((await waitForFile(firstPaintFile, 30_000)).trim());
    await sleep(idleMs);
    return { firstPaintMs, memory: treeMemory(app.pid ?? 0) };
  } finally {
    const tree = descendantsAndSelf(app.pid ?? 0);
    await stopProcess(app);
    await allGone(tree);
    rmSync(folder, { recursive: true, force: true });
  }
}

/** Signs in through WebDriver, sets the lock password, and measures the idle shell. */
export async function hostShellRun(idleMs: number): Promise<Memory> {
  const backend = await startDemoBackend("bench-shell");
  const launcher = await startAppLauncher("bench-shell");
  const driver = await launcher.launch();
  try {
    await signIn(driver);
    await setFirstPin(driver);
    await waitForUsableShell(driver);
    await sleep(idleMs);
    const [app] = processesOf(APP_BINARY);
    return treeMemory(app);
  } finally {
    await quitQuietly(driver);
    await launcher.stop();
    await backend.stop();
  }
}
