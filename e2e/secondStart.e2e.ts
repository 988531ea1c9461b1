// A second start of the program hands over to the running one and leaves.
import { spawn, execFileSync, type ChildProcess } from "node:child_process";
import type { WebDriver } from "selenium-webdriver";
import { startDemoBackend, stopProcess, type DemoBackend } from "./support/demoBackend";
import { LOGIN_HEADING } from "./support/flows";
import { APP_BINARY } from "./support/paths";
import { processesOf, runToEnd } from "./support/processes";
import { screenshot, waitFor } from "./support/screen";
import { quitQuietly, startAppLauncher, type AppLauncher } from "./support/webKitDriver";

const DECOY_TITLE = "e2e-focus-decoy";

let backend: DemoBackend;
let launcher: AppLauncher;
let driver: WebDriver;
let decoy: ChildProcess | undefined;

beforeAll(async () => {
  backend = await startDemoBackend("second-start");
  launcher = await startAppLauncher("second-start");
  driver = await launcher.launch();
  await waitFor(driver, LOGIN_HEADING);
});

afterAll(async () => {
  if (decoy) await stopProcess(decoy);
  await quitQuietly(driver);
  await launcher?.stop();
  await backend?.stop();
});

function windowHasFocus(): Promise<boolean> {
  return driver.executeScript("return document.hasFocus()") as Promise<boolean>;
}

/** Another window takes the keyboard focus away from the app. */
async function focusAnotherWindow(): Promise<void> {
  decoy = spawn("xmessage", ["-title", DECOY_TITLE, DECOY_TITLE], { stdio: "ignore" });
  execFileSync("xdotool", [
    "search",
    "--sync",
    "--name",
    `^${DECOY_TITLE}$`,
    "windowfocus",
    "--sync",
  ]);
  await driver.wait(async () => !(await windowHasFocus()), 5_000);
}

describe("starting the program a second time", () => {
  it("ends the second start cleanly, leaves one process and focuses the first window", async () => {
    await focusAnotherWindow();
    const running = processesOf(APP_BINARY);
    expect(running).toHaveLength(1);

    const second = await runToEnd(APP_BINARY, launcher.appEnv, 20_000);

    expect(second).toEqual({ code: 0, signal: null });
    expect(processesOf(APP_BINARY)).toEqual(running);
    await driver.wait(windowHasFocus, 5_000);
    await waitFor(driver, LOGIN_HEADING);
    await screenshot(driver, "second-start-focused");
  });
});
