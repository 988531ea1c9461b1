// WebKitWebDriver launching the real app in automation mode. Every session
// starts a new app process; all of them share one data folder, as two starts
// of the program on one computer would.
import { spawn } from "node:child_process";
import { createWriteStream, mkdirSync, mkdtempSync, rmSync } from "node:fs";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import path from "node:path";
import { Builder, type WebDriver } from "selenium-webdriver";
import { stopProcess } from "./demoBackend";
import { APP_BINARY, LOGS_DIR } from "./paths";

// The host names itself so when the driver's session starts.
const BROWSER_NAME = "VarnikCRM";

export type AppLauncher = {
  /** The app's data folder (local storage, sealed token, device id). */
  dataDir: string;
  /** Environment that puts a start of the app into the same automation mode and folder. */
  appEnv: NodeJS.ProcessEnv;
  launch(): Promise<WebDriver>;
  stop(): Promise<void>;
};

/** `binary` is the app started; benchmarks pass an earlier build to compare with. */
export async function startAppLauncher(logName: string, binary = APP_BINARY): Promise<AppLauncher> {
  mkdirSync(LOGS_DIR, { recursive: true });
  const dataDir = mkdtempSync(path.join(tmpdir(), "varnik-e2e-"));
  const appEnv = { ...process.env, VARNIK_AUTOMATION: "1", VARNIK_DATA_DIR: dataDir };
  const port = await freePort();
  const driverProcess = spawn("WebKitWebDriver", [`--port=${port}`, "--host=127.0.0.1"], {
    env: appEnv,
    stdio: ["ignore", "pipe", "pipe"],
  });
  const log = createWriteStream(path.join(LOGS_DIR, `${logName}-webdriver.log`));
  driverProcess.stdout?.pipe(log);
  driverProcess.stderr?.pipe(log);
  const server = `http://127.0.0.1:${port}`;
  await waitUntilListening(server);

  return {
    dataDir,
    appEnv,
    async launch() {
      const driver = await new Builder()
        .usingServer(server)
        .withCapabilities({
          browserName: BROWSER_NAME,
          "webkitgtk:browserOptions": { binary, args: [] },
        })
        .build();
      await waitForUi(driver);
      return driver;
    },
    async stop() {
      await stopProcess(driverProcess);
      rmSync(dataDir, { recursive: true, force: true });
    },
  };
}

/**
 * Waits until the UI's page has loaded and the UI has drawn its root, replacing the login screen
 * drawn into the page (that copy is inert: nothing in it can be used). A blank first document
 * that is already complete does not count: it has no root.
 */
export async function waitForUi(driver: WebDriver): Promise<void> {
  await driver.wait(
    async () =>
      (await driver.executeScript(
        `const root = document.getElementById("root");
         return document.readyState === "complete" && root !== null && root.children.length > 0 &&
           !document.querySelector(".login-screen[inert]");`,
      )) === true,
    30_000,
  );
}

export function freePort(): Promise<number> {
  return new Promise((resolve, reject) => {
    const probe = createServer();
    probe.once("error", reject);
    probe.listen(0, "127.0.0.1", () => {
      const address = probe.address();
      const port = typeof address === "object" && address ? address.port : 0;
      probe.close(() => resolve(port));
    });
  });
}

export async function waitUntilListening(server: string): Promise<void> {
  for (let attempt = 0; attempt < 100; attempt += 1) {
    try {
      if ((await fetch(`${server}/status`)).ok) return;
    } catch {
      // not listening yet
    }
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  throw new Error(`WebKitWebDriver did not start at ${server}`);
}

/** Ends a session that a scenario may already have ended itself. */
export async function quitQuietly(driver: WebDriver | undefined): Promise<void> {
  await driver?.quit().catch(() => undefined);
}
