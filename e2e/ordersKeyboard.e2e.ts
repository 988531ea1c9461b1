// The orders page worked with the keyboard alone: every control reachable with a visible ring,
// the list walked with the arrow keys, and Escape closing only the dialog on top.
import { By, Key, type WebDriver } from "selenium-webdriver";
import { startDemoBackend, type DemoBackend } from "./support/demoBackend";
import { PIN, STAFF } from "./support/flows";
import {
  focused,
  pressKeys,
  recordFocus,
  tabTo,
  unvisitedControls,
  type Focused,
} from "./support/keyboard";
import { detailSubtitle, openTab, signInToShell } from "./support/ordersScreen";
import { screenshot, waitFor, waitGone } from "./support/screen";
import { quitQuietly, startAppLauncher, type AppLauncher } from "./support/webKitDriver";

let backend: DemoBackend;
let app: AppLauncher;
let driver: WebDriver;

beforeAll(async () => {
  backend = await startDemoBackend("orders-keyboard");
  app = await startAppLauncher("orders-keyboard");
  driver = await app.launch();
  await signInToShell(driver, STAFF, PIN, true);
  await waitFor(driver, By.css(".order-card"));
});

afterAll(async () => {
  await quitQuietly(driver);
  await app?.stop();
  await backend?.stop();
});

const isCard = (f: Focused) => f.orderId !== "";

async function cardIds(): Promise<string[]> {
  return (await driver.executeScript(
    `return [...document.querySelectorAll(".order-card")].map((c) => c.dataset.orderId);`,
  )) as string[];
}

/** Opens the first card of 跟单中 once that tab's list has come. */
async function openFirstFollowing(): Promise<void> {
  await openTab(driver, "跟单中");
  await waitFor(driver, By.xpath('//button[.="刷新"][not(@disabled)]'));
  await driver.executeScript(`document.querySelector(".order-card").click()`);
  await waitFor(driver, By.css(".follow-up-card"));
}

describe("the orders page by keyboard", () => {
  it("reaches every control of the page and the detail with a visible ring", async () => {
    await openFirstFollowing();
    await tabTo(driver, (f) => f.text === "刷新");
    await recordFocus(driver);
    const rings: string[] = [];
    for (let i = 0; i < 120; i += 1) {
      await pressKeys(driver, Key.TAB);
      const now = await focused(driver);
      if (!now.ringShown) rings.push(now.text || now.label || now.placeholder || now.tag);
      if (now.text === "刷新") break;
    }
    expect(await unvisitedControls(driver, ".orders-page")).toEqual([]);
    expect(rings).toEqual([]);
  });

  it("picks a tab and walks the list with the arrow keys", async () => {
    const tab = await tabTo(driver, (f) => f.text === "待接单");
    expect(tab.ringShown).toBe(true);
    await pressKeys(driver, Key.ENTER);
    await waitFor(driver, By.xpath('//button[@role="tab"][@aria-selected="true"][.="待接单"]'));
    await screenshot(driver, "orders-keys-tab");

    const ids = await cardIds();
    expect(ids.length).toBeGreaterThan(2);
    const first = await tabTo(driver, isCard);
    expect(first.orderId).toBe(ids[0]);
    expect(first.ringShown).toBe(true);
    await pressKeys(driver, Key.ARROW_DOWN, Key.ARROW_DOWN);
    expect((await focused(driver)).orderId).toBe(ids[2]);
    await pressKeys(driver, Key.END);
    expect((await focused(driver)).orderId).toBe(ids[ids.length - 1]);
    await pressKeys(driver, Key.HOME, Key.ARROW_DOWN);
    const second = await focused(driver);
    expect(second.orderId).toBe(ids[1]);
    await screenshot(driver, "orders-keys-card");

    await pressKeys(driver, Key.ENTER);
    await driver.wait(
      async () => second.text.includes((await detailSubtitle(driver)).split(" · ")[0]!),
      10_000,
    );
    // Tab leaves the list at once instead of passing every card.
    const after = await tabTo(driver, (f) => !isCard(f), { limit: 1 });
    expect(after.orderId).toBe("");
  });

  it("closes only the dialog with Escape, keeping what was typed beneath it", async () => {
    await openFirstFollowing();
    const note = await tabTo(driver, (f) => f.placeholder === "写这次沟通的结果");
    expect(note.ringShown).toBe(true);
    await pressKeys(driver, "货主说明天再联系");

    await tabTo(driver, (f) => f.text === "纠错", { back: true });
    await pressKeys(driver, Key.ENTER);
    await waitFor(driver, By.css('section[role="dialog"] select'));
    expect((await focused(driver)).inDialog).toBe(true);
    await tabTo(driver, (f) => f.tag === "textarea" && f.inDialog);
    await pressKeys(driver, "车已找好");
    for (let i = 0; i < 6; i += 1) {
      await pressKeys(driver, Key.TAB);
      expect((await focused(driver)).inDialog).toBe(true);
    }
    await screenshot(driver, "orders-keys-dialog");

    await pressKeys(driver, Key.ESCAPE);
    await waitGone(driver, '[role="dialog"]');
    const back = await focused(driver);
    expect(back.text).toBe("纠错");
    const kept = await driver.findElement(By.css('textarea[placeholder="写这次沟通的结果"]'));
    expect(await kept.getAttribute("value")).toBe("货主说明天再联系");
    await screenshot(driver, "orders-keys-after-escape");

    await tabTo(driver, (f) => f.text === "存货主");
    await pressKeys(driver, Key.ENTER);
    await driver.wait(async () => (await focused(driver)).placeholder === "姓名", 10_000);
    await pressKeys(driver, Key.ESCAPE);
    await waitGone(driver, '[role="dialog"]');
    expect((await focused(driver)).text).toBe("存货主");
    expect(await kept.getAttribute("value")).toBe("货主说明天再联系");
  });
});
