// Backend text holding markup is shown as text wherever the app shows it.
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import type { WebDriver } from "selenium-webdriver";
import { startDemoBackend, type DemoBackend } from "./support/demoBackend";
import { walkNotices } from "./support/messageFlows";
import { STAFF, setFirstPin, signIn, waitForUsableShell } from "./support/flows";
import { byText, clickText, screenshot, waitFor } from "./support/screen";
import { quitQuietly, startAppLauncher, type AppLauncher } from "./support/webKitDriver";

const MARKUP = "<img src=x onerror=alert(1)>";

let dbFolder: string;
let backend: DemoBackend;
let launcher: AppLauncher;
let driver: WebDriver;

beforeAll(async () => {
  // A database file rather than memory, so the suite can rename the account.
  dbFolder = mkdtempSync(path.join(tmpdir(), "varnik-e2e-db-"));
  const db = path.join(dbFolder, "demo.sqlite");
  backend = await startDemoBackend("backend-markup", db);
  execFileSync("sqlite3", [
    db,
    `UPDATE employees SET display_name = '${MARKUP}' WHERE username = '${STAFF.username}'`,
  ]);
  await backend.hook("POST", "notices", { title: MARKUP, content: MARKUP });
  launcher = await startAppLauncher("backend-markup");
  driver = await launcher.launch();
});

afterAll(async () => {
  await quitQuietly(driver);
  await launcher?.stop();
  await backend?.stop();
  rmSync(dbFolder, { recursive: true, force: true });
});

/** No element was made from the markup; an opened alert would fail this call too. */
async function expectNoInjectedImage(): Promise<void> {
  expect(
    await driver.executeScript(`return document.querySelectorAll('img[src="x"]').length`),
  ).toBe(0);
}

describe("a display name and a notice title holding markup", () => {
  it("show as text in the side rail and the notice popup", async () => {
    await signIn(driver);
    await setFirstPin(driver);
    await waitForUsableShell(driver);
    await waitFor(driver, byText("span", MARKUP));
    await expectNoInjectedImage();
    await screenshot(driver, "markup-side-rail");
    const notices = await walkNotices(driver, async () => {
      await waitFor(driver, byText("h3", MARKUP));
      await expectNoInjectedImage();
      await screenshot(driver, "markup-notice-popup");
    });
    expect(notices).toHaveLength(1);
  });

  it("show as text on the lock screen", async () => {
    await clickText(driver, "button", "锁屏");
    await waitFor(driver, byText("p", `${MARKUP} · 输入锁屏密码继续`));
    await expectNoInjectedImage();
    await screenshot(driver, "markup-lock-screen");
  });
});
