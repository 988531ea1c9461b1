// The real host driven through WebDriver into the shell, and a shortened
// "hour of use" there: every rail page opened again and again.
import { readFileSync } from "node:fs";
import type { WebDriver } from "selenium-webdriver";
import { startDemoBackend } from "../../e2e/support/demoBackend";
import { RAIL_PAGES, setFirstPin, signIn, waitForUsableShell } from "../../e2e/support/flows";
import { APP_BINARY } from "../../e2e/support/paths";
import { processesOf } from "../../e2e/support/processes";
import { quitQuietly, startAppLauncher } from "../../e2e/support/webKitDriver";
import { openRailPage } from "../../e2e/support/workbenchFlows";
import { clickText } from "../../e2e/support/screen";
import { sleep } from "./figures";
import { cpuPercent } from "./processCpu";
import { privateByKind, type ByKind } from "./mappingKinds";
import { installPageProbe, readPageProbe, type PageCounts } from "./pageProbe";
import { descendantsAndSelf, treeMemory, type Memory } from "./processMemory";

/** The app's memory at one moment, the web process's split by mapping, and the page's counts. */
export type Checkpoint = { memory: Memory; web: ByKind; page?: PageCounts };

/** Memory idle after sign-in, then idle after each count of rounds of use; CPU while idle. */
export type ShellRun = {
  signedIn: Checkpoint;
  afterRounds: Map<number, Checkpoint>;
  idleCpuPercent: number;
  lockedCpuPercent: number;
};

// The probe wraps the page's registration calls, which costs memory of its own: only on request.
const WITH_PAGE_PROBE = process.env.VARNIK_BENCH_PAGE_PROBE === "1";

const CPU_WINDOW_MS = 10_000;

async function openEveryPage(driver: WebDriver, rounds: number): Promise<void> {
  for (let round = 0; round < rounds; round += 1) {
    for (const label of RAIL_PAGES) {
      await openRailPage(driver, label);
      await sleep(250);
    }
  }
}

function webProcessOf(app: number): number {
  const web = descendantsAndSelf(app).find((pid) => {
    try {
      return readFileSync(`/proc/${pid}/comm`, "utf8").startsWith("WebKitWebProces");
    } catch {
      return false;
    }
  });
  if (web === undefined) throw new Error("the app runs no web process");
  return web;
}

async function checkpoint(driver: WebDriver, app: number): Promise<Checkpoint> {
  return {
    memory: treeMemory(app),
    web: privateByKind(webProcessOf(app)),
    page: WITH_PAGE_PROBE ? await readPageProbe(driver) : undefined,
  };
}

/** Signs in, sets the lock password, measures the idle shell, then uses it and measures again
 * at each checkpoint (rounds counted from sign-in, ascending), so growth that levels off shows;
 * last, the CPU the app uses while locked. */
export async function hostShellRun(idleMs: number, checkpoints: number[]): Promise<ShellRun> {
  const backend = await startDemoBackend("bench-shell");
  const launcher = await startAppLauncher("bench-shell");
  const driver = await launcher.launch();
  try {
    await signIn(driver);
    await setFirstPin(driver);
    await waitForUsableShell(driver);
    if (WITH_PAGE_PROBE) await installPageProbe(driver);
    await sleep(idleMs);
    const [app] = processesOf(APP_BINARY);
    const signedIn = await checkpoint(driver, app);
    const idleCpuPercent = await cpuPercent(app, CPU_WINDOW_MS);
    const afterRounds = new Map<number, Checkpoint>();
    let done = 0;
    for (const rounds of checkpoints) {
      await openEveryPage(driver, rounds - done);
      done = rounds;
      await sleep(idleMs);
      afterRounds.set(rounds, await checkpoint(driver, app));
    }
    await clickText(driver, "button", "锁屏");
    await sleep(idleMs);
    const lockedCpuPercent = await cpuPercent(app, CPU_WINDOW_MS);
    return { signedIn, afterRounds, idleCpuPercent, lockedCpuPercent };
  } finally {
    await quitQuietly(driver);
    await launcher.stop();
    await backend.stop();
  }
}
