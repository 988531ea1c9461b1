// A copy of the app in its own program folder, started as a person starts
// it rather than by the driver, so that it can replace itself and start
// again. Each start (also the one the app's installer makes) opens WebKit's
// inspector server on the same port, and a WebKitWebDriver attached to that
// port drives whichever process answers there.
import { spawn, type ChildProcess } from "node:child_process";
import { copyFileSync, createWriteStream, mkdirSync, mkdtempSync, rmSync } from "node:fs";
import { connect } from "node:net";
import { tmpdir } from "node:os";
import path from "node:path";
import { Builder, type WebDriver } from "selenium-webdriver";
import { stopProcess } from "./demoBackend";
import { APP_BINARY, LOGS_DIR } from "./paths";
import { processesOf } from "./processes";
import { freePort, waitForUi, waitUntilListening } from "./webKitDriver";

export type InstalledApp = {
  /** The program file the app runs from and replaces on an update. */
  program: string;
  /** The temporary folder of every start (the installer's script and error file). */
  tempDir: string;
  /** Attaches a driver to the app process now listening, waiting for it. */
  attach(): Promise<WebDriver>;
  /** Ends every process of the copied program and the drivers. */
  stop(): Promise<void>;
};

export async function startInstalledApp(logName: string): Promise<InstalledApp> {
  mkdirSync(LOGS_DIR, { recursive: true });
  const root = mkdtempSync(path.join(tmpdir(), "varnik-installed-"));
  const program = path.join(root, "program", "varnik-desktop");
  mkdirSync(path.dirname(program));
  copyFileSync(APP_BINARY, program);
  const inspector = `127.0.0.1:${await freePort()}`;
  const env = {
    ...process.env,
    VARNIK_AUTOMATION: "1",
    VARNIK_DATA_DIR: path.join(root, "data"),
    WEBKIT_INSPECTOR_SERVER: inspector,
    TMPDIR: root,
  };
  const log = createWriteStream(path.join(LOGS_DIR, `${logName}-app.log`));
  const app = spawn(program, [], { env, cwd: root, stdio: ["ignore", "pipe", "pipe"] });
  app.stdout?.pipe(log);
  app.stderr?.pipe(log);
  const drivers: ChildProcess[] = [];

  return {
    program,
    tempDir: root,
    async attach() {
      await portOpen(inspector);
      const port = await freePort();
      const driver = spawn("WebKitWebDriver", [`--port=${port}`, `--target=${inspector}`], {
        stdio: ["ignore", "pipe", "pipe"],
      });
      driver.stderr?.pipe(log);
      drivers.push(driver);
      const server = `http://127.0.0.1:${port}`;
      await waitUntilListening(server);
      const session = await new Builder()
        .usingServer(server)
        .withCapabilities({ browserName: "VarnikCRM" })
        .build();
      await waitForUi(session);
      return session;
    },
    async stop() {
      for (const driver of drivers) await stopProcess(driver);
      await stopProcess(app);
      for (const pid of processesOf(program)) process.kill(pid, "SIGTERM");
      rmSync(root, { recursive: true, force: true });
    },
  };
}

/** Waits (up to 30 s) until something accepts connections at `address`. */
async function portOpen(address: string): Promise<void> {
  const [host, port] = address.split(":");
  for (let attempt = 0; attempt < 150; attempt += 1) {
    const open = await new Promise<boolean>((resolve) => {
      const socket = connect(Number(port), host, () => {
        socket.destroy();
        resolve(true);
      });
      socket.once("error", () => resolve(false));
    });
    if (open) return;
    await new Promise((resolve) => setTimeout(resolve, 200));
  }
  throw new Error(`nothing listens at ${address}`);
}
