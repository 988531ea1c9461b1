// An action still running when the user moves on: its answer belongs to the order it was pressed
// on, never to the one now shown.
import { By, type WebDriver } from "selenium-webdriver";
import { startDemoBackend, type DemoBackend } from "./support/demoBackend";
import { PIN, STAFF } from "./support/flows";
import {
  cardNumbers,
  detailSubtitle,
  openCard,
  openTab,
  pressButton,
  signInToShell,
} from "./support/ordersScreen";
import { byText, screenshot, waitFor } from "./support/screen";
import { quitQuietly, startAppLauncher, type AppLauncher } from "./support/webKitDriver";

const HOLD_MS = 3000;

let backend: DemoBackend;
let app: AppLauncher;
let driver: WebDriver;

beforeAll(async () => {
  backend = await startDemoBackend("slow-action");
  app = await startAppLauncher("slow-action");
  driver = await app.launch();
  await signInToShell(driver, STAFF, PIN, true);
  await waitFor(driver, By.css(".order-card"));
});

afterAll(async () => {
  await quitQuietly(driver);
  await app?.stop();
  await backend?.stop();
});

/** The texts of the banners inside the detail now shown. */
async function detailBanners(): Promise<string[]> {
  return (await driver.executeScript(
    `return [...document.querySelectorAll(".order-detail .banner")].map((b) => b.textContent.trim());`,
  )) as string[];
}

const orderNo = (subtitle: string) => subtitle.split(" · ")[0]!;

describe("an order action answered after the user moved on", () => {
  it("locks the first order and leaves the second one's detail alone", async () => {
    await openTab(driver, "跟单中");
    const first = orderNo(await openCard(driver, 0));
    await backend.hook("POST", "slow", { method: "POST", path: "/orders/{id}/mark", ms: HOLD_MS });
    await pressButton(driver, "锁单");
    const second = orderNo(await openCard(driver, 1));
    expect(second).not.toBe(first);

    // Past the held answer: the second order is still shown, untouched by it.
    await driver.sleep(HOLD_MS + 1000);
    await backend.hook("POST", "slow", { method: "POST", path: "", ms: 0 });
    expect(orderNo(await detailSubtitle(driver))).toBe(second);
    expect(await detailBanners()).toEqual([]);
    await waitFor(driver, byText("button", "锁单"));
    await screenshot(driver, "slow-action-second-order");

    await openTab(driver, "锁单中");
    const locked = (await cardNumbers(driver)).map((line) => line.split(" · ")[0]);
    expect(locked).toContain(first);
    expect(locked).not.toContain(second);
  });
});
