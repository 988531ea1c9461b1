// Signing in, the forced lock setup, the shell, and the desktop lock across a restart.
import type { WebDriver } from "selenium-webdriver";
import { startDemoBackend, type DemoBackend } from "./support/demoBackend";
import {
  PIN,
  RAIL_PAGES,
  STAFF,
  enterPin,
  railPages,
  setFirstPin,
  signIn,
  waitForUsableShell,
} from "./support/flows";
import { backendGet } from "./support/pageHost";
import { alertSaying, byText, clickText, screenshot, waitFor } from "./support/screen";
import { quitQuietly, startAppLauncher, type AppLauncher } from "./support/webKitDriver";

// WebKit's network process writes local storage about a second after a change.
const STORAGE_FLUSH_MS = 2_000;

let backend: DemoBackend;
let launcher: AppLauncher;
let driver: WebDriver;

beforeAll(async () => {
  backend = await startDemoBackend("sign-in-and-lock");
  launcher = await startAppLauncher("sign-in-and-lock");
  driver = await launcher.launch();
});

afterAll(async () => {
  await quitQuietly(driver);
  await launcher?.stop();
  await backend?.stop();
});

function badgeText(count: unknown): string {
  const n = typeof count === "number" ? count : 0;
  if (n <= 0) return "";
  return n > 99 ? "99+" : String(n);
}

describe("signing in with the demo staff account", () => {
  it("forces the lock setup first", async () => {
    await signIn(driver);
    await waitFor(driver, byText("h2", "设置锁屏密码"));
    await waitFor(driver, byText("p", "跟账号走，换电脑也通用。5 分钟不操作会自动锁屏。"));
    expect(await backend.loginCalls()).toBe(1);
    await screenshot(driver, "lock-setup");
  });

  it("opens the shell with its four pages and the badges the backend reports", async () => {
    await setFirstPin(driver);
    await waitForUsableShell(driver);
    const badges = (await backendGet(driver, "/me/badges")) as Record<string, unknown>;
    const expected = [
      badgeText(badges.pendingAcceptCount),
      badgeText(badges.workbenchBadge),
      badgeText(badges.messageBadge ?? badges.unreadNotifications),
      "",
    ];
    expect(expected.some((text) => text !== "")).toBe(true);
    await driver.wait(async () => {
      const pages = await railPages(driver);
      return JSON.stringify(pages.map((p) => p.badge)) === JSON.stringify(expected);
    }, 15_000);
    expect((await railPages(driver)).map((p) => p.label)).toEqual(RAIL_PAGES);
    await waitFor(driver, byText("*", STAFF.displayName));
    await screenshot(driver, "shell");
  });
});

describe("the desktop lock", () => {
  it("locks at once on 锁屏, refuses a wrong PIN and opens with the right one", async () => {
    await clickText(driver, "button", "锁屏");
    await waitFor(driver, byText("p", `${STAFF.displayName} · 输入锁屏密码继续`));
    await screenshot(driver, "locked");

    await enterPin(driver, "9999");
    await waitFor(driver, alertSaying("锁屏密码不对"));
    await screenshot(driver, "locked-wrong-pin");

    await enterPin(driver, PIN);
    await waitForUsableShell(driver);
  });

  it("stays locked when the program is quit while locked and started again, without a new login", async () => {
    await clickText(driver, "button", "锁屏");
    await waitFor(driver, byText("h2", "已锁屏"));
    await driver.sleep(STORAGE_FLUSH_MS);
    const callsBefore = await backend.loginCalls();
    await driver.quit();

    driver = await launcher.launch();
    await waitFor(driver, byText("h2", "已锁屏"));
    await screenshot(driver, "locked-after-restart");
    await enterPin(driver, PIN);
    await waitForUsableShell(driver);
    expect((await railPages(driver)).map((p) => p.label)).toEqual(RAIL_PAGES);
    expect(await backend.loginCalls()).toBe(callsBefore);
  });
});
