// The real host driven through WebDriver into the shell, and a shortened
// "hour of use" there: every rail page opened again and again.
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
import { treeMemory, type Memory } from "./processMemory";

/** Memory idle after sign-in, then idle after each count of rounds of use; CPU while idle. */
export type ShellRun = {
  signedIn: Memory;
  afterRounds: Map<number, Memory>;
  idleCpuPercent: number;
  lockedCpuPercent: number;
};

const CPU_WINDOW_MS = 10_000;

async function openEveryPage(driver: WebDriver, rounds: number): Promise<void> {
  for (let round = 0; round < rounds; round += 1) {
    for (const label of RAIL_PAGES) {
      await openRailPage(driver, label);
      await sleep(250);
    }
  }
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
    await sleep(idleMs);
    const [app] = processesOf(APP_BINARY);
    const signedIn = treeMemory(app);
    const idleCpuPercent = await cpuPercent(app, CPU_WINDOW_MS);
    const afterRounds = new Map<number, Memory>();
    let done = 0;
    for (const rounds of checkpoints) {
      await openEveryPage(driver, rounds - done);
      done = rounds;
      await sleep(idleMs);
      afterRounds.set(rounds, treeMemory(app));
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
