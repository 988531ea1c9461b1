// One start of a program under the window watcher: milestones from the
// program's own file, the window's map and pixel changes from the watcher,
// and memory once it has settled.
import { spawn } from "node:child_process";
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { createInterface } from "node:readline";
import { APP_BINARY } from "../../e2e/support/paths";
import { sleep } from "./figures";
import { allGone, descendantsAndSelf, treeMemory, type Memory } from "./processMemory";

export type Milestones = Record<string, number>;
export type WindowRun = { milestones: Milestones; memory: Memory };

type Watched = {
  started: number;
  mapped: number;
  spawned: Record<string, number>;
  frames: { at: number; fromFinal: number; fromBlank: number }[];
};

// A frame within 1 % of the settled one shows the screen; a blinking caret is no change.
const SHOWN = 0.01;

function readMilestones(file: string): Milestones {
  if (!existsSync(file)) return {};
  const lines = readFileSync(file, "utf8").split("\n").filter(Boolean);
  return Object.fromEntries(lines.map((line) => line.split(" ")).map(([k, v]) => [k, Number(v)]));
}

async function waitForMilestone(file: string, name: string, timeoutMs: number): Promise<void> {
  const deadline = Date.now() + timeoutMs;
  while (Date.now() < deadline) {
    if (name in readMilestones(file)) return;
    await sleep(10);
  }
  throw new Error(`no ${name} in ${file} after ${timeoutMs} ms`);
}

/** Every milestone in milliseconds from the process start, in the order they happened. */
function timeline(watched: Watched, own: Milestones): Milestones {
  const from = (at: number) => at - watched.started;
  const all: Milestones = {};
  for (const [name, at] of Object.entries(own)) all[name] = from(at);
  all["window mapped (X)"] = from(watched.mapped);
  if (watched.spawned.WebKitNetworkPr)
    all["network process spawned"] = from(watched.spawned.WebKitNetworkPr);
  if (watched.spawned.WebKitWebProces)
    all["web process spawned"] = from(watched.spawned.WebKitWebProces);
  const content = watched.frames.find((frame) => frame.fromBlank > SHOWN);
  if (content) all["first pixels on the window"] = from(content.at);
  const shown = watched.frames.find((frame) => frame.fromFinal < SHOWN);
  all["first paint (screen on the window)"] = shown ? from(shown.at) : NaN;
  return Object.fromEntries(Object.entries(all).sort((a, b) => a[1] - b[1]));
}

export async function watchedRun(
  command: string[],
  readyMilestone: string,
  idleMs: number,
  extraEnv: NodeJS.ProcessEnv = {},
  beforeStart: (folder: string, milestoneFile: string) => void = () => undefined,
): Promise<WindowRun> {
  const folder = mkdtempSync(path.join(tmpdir(), "varnik-bench-"));
  const runtime = path.join(folder, "runtime");
  mkdirSync(runtime, { mode: 0o700 });
  const milestoneFile = path.join(folder, "milestones");
  beforeStart(folder, milestoneFile);
  const env: NodeJS.ProcessEnv = {
    ...process.env,
    ...extraEnv,
    VARNIK_FIRST_PAINT_FILE: milestoneFile,
    XDG_DATA_HOME: path.join(folder, "data"),
    XDG_RUNTIME_DIR: runtime,
  };
  delete env.VARNIK_AUTOMATION;
  const watcher = spawn(WATCHER, command, { env, stdio: ["pipe", "pipe", "inherit"] });
  const lines = createInterface({ input: watcher.stdout })[Symbol.asyncIterator]();
  const { pid } = JSON.parse((await lines.next()).value as string) as { pid: number };
  try {
    await waitForMilestone(milestoneFile, readyMilestone, 30_000);
    await sleep(idleMs);
    const memory = treeMemory(pid);
    watcher.stdin.end();
    const watched = JSON.parse((await lines.next()).value as string) as Watched;
    return { milestones: timeline(watched, readMilestones(milestoneFile)), memory };
  } finally {
    const tree = descendantsAndSelf(pid);
    watcher.stdin.end();
    try {
      process.kill(pid, "SIGTERM");
    } catch {
      // already gone
    }
    await allGone(tree);
    rmSync(folder, { recursive: true, force: true });
  }
}

const BUILD = path.resolve(APP_BINARY, "../../../..");
export const WATCHER = path.join(BUILD, "bench/startup/startup-window-watch");
export const MINIMAL_WINDOW = path.join(BUILD, "bench/startup/startup-minimal-window");
