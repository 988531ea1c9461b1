// The real host driven through WebDriver into the shell, and a shortened
// "hour of use" there: every rail page opened again and again.
import type { WebDriver } from "selenium-webdriver";
import { startDemoBackend } from "../../e2e/support/demoBackend";
import { RAIL_PAGES, setFirstPin, signIn, waitForUsableShell } from "../../e2e/support/flows";
import { APP_BINARY } from "../../e2e/support/paths";
import { processesOf } from "../../e2e/support/processes";
import { quitQuietly, startAppLauncher } from "../../e2e/support/webKitDriver";
import { openRailPage } from "../../e2e/support/workbenchFlows";
import { sleep } from "./figures";
import { treeMemory, type Memory } from "./processMemory";

export type ShellRun = { signedIn: Memory; afterUse: Memory };

async function openEveryPage(driver: WebDriver, rounds: number): Promise<void> {
  for (let round = 0; round < rounds; round += 1) {
    for (const label of RAIL_PAGES) {
      await openRailPage(driver, label);
      await sleep(250);
    }
  }
}

/** Signs in, sets the lock password, measures the idle shell, uses it, and measures again. */
export async function hostShellRun(idleMs: number, rounds: number): Promise<ShellRun> {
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
    await openEveryPage(driver, rounds);
    await sleep(idleMs);
    return { signedIn, afterUse: treeMemory(app) };
  } finally {
    await quitQuietly(driver);
    await launcher.stop();
    await backend.stop();
  }
}
