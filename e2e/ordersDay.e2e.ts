// A day's work on the orders page: a staff member works orders, a manager reviews them.
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { By, Key, type WebDriver } from "selenium-webdriver";
import { startDemoBackend, type DemoBackend } from "./support/demoBackend";
import { PIN, STAFF } from "./support/flows";
import {
  bannerSaying,
  cardNumbers,
  cardTitles,
  detailSubtitle,
  openCard,
  openTab,
  pickSubFilter,
  pressButton,
  receiptImage,
  resumeShell,
  signInToShell,
} from "./support/ordersScreen";
import { byText, fieldWithPlaceholder, screenshot, waitFor } from "./support/screen";
import { quitQuietly, startAppLauncher, type AppLauncher } from "./support/webKitDriver";

const MANAGER = { username: "manager", password: "demo1234", displayName: "王建国" };
const MANAGER_PIN = "1357";
const MARKUP = "<img src=x onerror=alert(1)>";

let folder: string;
let backend: DemoBackend;
let staffApp: AppLauncher;
let managerApp: AppLauncher;
let driver: WebDriver;
let dealOrderNo = "";

beforeAll(async () => {
  folder = mkdtempSync(path.join(tmpdir(), "varnik-e2e-orders-"));
  const db = path.join(folder, "demo.sqlite");
  backend = await startDemoBackend("orders-day", db);
  execFileSync("sqlite3", [
    db,
    `UPDATE orders SET cargo_name = '${MARKUP}' WHERE id = (SELECT min(id) FROM orders
       WHERE owner_id = 2 AND status = 'order_following' AND logistics_progress = 'lp_in_transit')`,
  ]);
  staffApp = await startAppLauncher("orders-day-staff");
  managerApp = await startAppLauncher("orders-day-manager");
  driver = await staffApp.launch();
});

afterAll(async () => {
  await quitQuietly(driver);
  await staffApp?.stop();
  await managerApp?.stop();
  await backend?.stop();
  rmSync(folder, { recursive: true, force: true });
});

async function stageButton(): Promise<string | undefined> {
  for (const label of ["标记装货", "标记发车", "标记送达"]) {
    if ((await driver.findElements(byText("button", label))).length > 0) return label;
  }
  return undefined;
}

describe("a staff member's day", () => {
  it("lists the pending orders", async () => {
    await signInToShell(driver, STAFF, PIN, true);
    await waitFor(driver, By.css(".order-card"));
    expect(await cardTitles(driver)).not.toHaveLength(0);
    await screenshot(driver, "orders-pending-list");
  });

  it("advances the logistics stages to the last", async () => {
    await openTab(driver, "跟单中");
    await pickSubFilter(driver, "已配车");
    await openCard(driver, 0);
    dealOrderNo = (await detailSubtitle(driver)).split(" · ")[0]!;
    for (let label = await stageButton(); label; label = await stageButton()) {
      await pressButton(driver, label);
      await waitFor(driver, bannerSaying(label));
      await driver.wait(async () => (await stageButton()) !== label, 10_000);
      // A person reads the new stage before the next click.
      await driver.sleep(800);
    }
    await waitFor(
      driver,
      By.xpath('//ol[@aria-label="物流进度"]/li[@aria-current="step"][.="送达"]'),
    );
    await waitFor(driver, byText("button", "提交成交"));
    await screenshot(driver, "orders-delivered");
  });
  it("records a call result with a next-contact time and a follow-up", async () => {
    await pressButton(driver, "联系结果");
    await waitFor(driver, byText("p", "记下这通电话的结果"));
    await screenshot(driver, "orders-call-result-dialog");
    await pressButton(driver, "已报价，待回复");
    await waitFor(driver, bannerSaying("已记下报价，2小时后再联系"));
    await waitFor(driver, By.xpath('//dd[contains(., "下次联系 ")]'));
    await screenshot(driver, "orders-call-recorded");
  });
  it("submits a deal with a receipt image", async () => {
    await pressButton(driver, "提交成交");
    const submit = await waitFor(driver, By.xpath('//section[@role="dialog"]//button[.="提交"]'));
    expect(await submit.isEnabled()).toBe(false);
    await driver.findElement(By.css('input[type="file"]')).sendKeys(receiptImage(folder));
    await driver.wait(async () => submit.isEnabled(), 5_000);
    await screenshot(driver, "orders-deal-dialog");
    await submit.click();
    await waitFor(driver, byText("button", "撤回成交"));
    await screenshot(driver, "orders-deal-submitted");
  });
  it("submits a correction", async () => {
    await pickSubFilter(driver, "找车");
    await openCard(driver, 0);
    await pressButton(driver, "纠错");
    await waitFor(driver, By.css('section[role="dialog"] select'));
    await driver.findElement(By.css('section[role="dialog"] textarea')).sendKeys("货主说车已找好");
    await screenshot(driver, "orders-correction-dialog");
    await driver.findElement(By.xpath('//section[@role="dialog"]//button[.="提交"]')).click();
    await waitFor(driver, byText("button", "撤回纠错"));
    await screenshot(driver, "orders-correction-submitted");
  });
  it("filters by a search text on Enter and by a date preset at once", async () => {
    await openTab(driver, "待接单");
    const all = await cardNumbers(driver);
    const orderNo = all[0]!.split(" · ")[0]!;
    const search = await waitFor(driver, fieldWithPlaceholder("客户、单号、电话"));
    await search.sendKeys(orderNo);
    expect(await cardNumbers(driver)).toHaveLength(all.length);
    await search.sendKeys(Key.ENTER);
    await driver.wait(async () => (await cardNumbers(driver)).length === 1, 10_000);
    await screenshot(driver, "orders-search");
    await pressButton(driver, "今天");
    await waitFor(driver, By.xpath(`//button[@aria-pressed="true"][normalize-space(.)="今天"]`));
    await screenshot(driver, "orders-preset-today");
    await pressButton(driver, "全部日期");
    // WebDriver's clear() bypasses React's change events; erase as a person would.
    await search.sendKeys(Key.CONTROL, "a", Key.NULL, Key.BACK_SPACE, Key.ENTER);
    await driver.wait(async () => (await cardNumbers(driver)).length === all.length, 10_000);
  });
  it("accepts a pending order and lands in 跟单中 with it open", async () => {
    const count = (await cardTitles(driver)).length;
    await openCard(driver, count - 1);
    await pressButton(driver, "立即接单");
    await waitFor(driver, bannerSaying("已接单"));
    await waitFor(driver, By.xpath(`//button[@role="tab"][@aria-selected="true"][.="跟单中"]`));
    expect(await detailSubtitle(driver)).toContain("跟单中");
    await screenshot(driver, "orders-accepted");
  });
  it("reveals the shipper's number and copies a row", async () => {
    await driver.wait(
      async () =>
        /^\d{7,}$/.test(await (await driver.findElement(By.css(".number-cell span"))).getText()),
      10_000,
    );
    const copy = await waitFor(driver, By.css('.copy-row button[aria-label^="复制"]'));
    await copy.click();
    await driver.wait(async () => (await copy.getText()) === "已复制", 2_000);
    await screenshot(driver, "orders-number-and-copy");
    await driver.wait(async () => (await copy.getText()) === "复制", 3_000);
  });
  it("shows backend text holding markup as text", async () => {
    await pickSubFilter(driver, "运输");
    await driver.wait(
      async () =>
        (await driver.executeScript(
          "return document.body.innerText.includes(arguments[0])",
          MARKUP,
        )) === true,
      10_000,
    );
    expect(
      await driver.executeScript(`return document.querySelectorAll('img[src="x"]').length`),
    ).toBe(0);
    await screenshot(driver, "orders-markup-as-text");
  });
});

describe("a manager's review", () => {
  it("rejects the staff member's deal with a reason and approves another review", async () => {
    await quitQuietly(driver);
    driver = await managerApp.launch();
    await signInToShell(driver, MANAGER, MANAGER_PIN, false);
    await openTab(driver, "待我审批");
    await (await waitFor(driver, byText("span", dealOrderNo))).click();
    await waitFor(driver, byText("div", "成交审批"));
    const reject = await waitFor(driver, byText("button", "驳回"));
    expect(await reject.isEnabled()).toBe(false);
    await (
      await waitFor(driver, By.css('textarea[placeholder="驳回时必填"]'))
    ).sendKeys("回单照片看不清");
    await screenshot(driver, "orders-review-reject");
    await reject.click();
    await waitFor(driver, bannerSaying("已驳回"));
    await waitFor(driver, byText("div", "从左侧选择一条审批"));
    await (await waitFor(driver, By.css(".review-card"))).click();
    await pressButton(driver, "通过");
    await waitFor(driver, bannerSaying("已通过"));
    await screenshot(driver, "orders-review-approved");
  });
});

describe("the staff member after the rejection", () => {
  it("sees 成交被驳回： and 重新提交成交", async () => {
    await quitQuietly(driver);
    driver = await staffApp.launch();
    await resumeShell(driver, STAFF, PIN);
    await openTab(driver, "跟单中");
    const search = await waitFor(driver, fieldWithPlaceholder("客户、单号、电话"));
    await search.sendKeys(dealOrderNo, Key.ENTER);
    await driver.wait(async () => (await cardNumbers(driver)).length === 1, 10_000);
    await openCard(driver, 0);
    await waitFor(driver, bannerSaying("成交被驳回：回单照片看不清"));
    await waitFor(driver, byText("button", "重新提交成交"));
    await screenshot(driver, "orders-deal-rejected");
  });

  it("keeps what was typed when the backend is gone", async () => {
    const note = await waitFor(driver, By.css('textarea[placeholder="写这次沟通的结果"]'));
    await note.sendKeys("货主说明天再联系");
    await backend.stop();
    await pressButton(driver, "保存跟进");
    await waitFor(driver, By.css('.orders-banners [role="alert"]'));
    expect(await note.getAttribute("value")).toBe("货主说明天再联系");
    await screenshot(driver, "orders-backend-gone");
  });
});
