// From a pasted chat message to an order with its driver: entry, the Reference card, the
// recommended drivers with their CSV export, and the assignment with licence uploads.
import { existsSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { By, Key, type WebDriver } from "selenium-webdriver";
import { startDemoBackend, type DemoBackend } from "./support/demoBackend";
import { PIN, STAFF } from "./support/flows";
import { detailSubtitle, pressButton, receiptImage, signInToShell } from "./support/ordersScreen";
import { focusDialog, saveAs, screenshotScreen } from "./support/saveDialog";
import { byText, screenshot, waitFor, waitGone } from "./support/screen";
import { quitQuietly, startAppLauncher, type AppLauncher } from "./support/webKitDriver";

// 吴海涛 is a seeded shipper with past deals, so the new order has a profit history.
const CHAT =
  "老客户吴海涛 电话13912345678，明早从临沂运到青岛，化肥30吨，要9米6高栏，运费1.2万 <img src=x onerror=alert(1)>";

let folder: string;
let backend: DemoBackend;
let app: AppLauncher;
let driver: WebDriver;

beforeAll(async () => {
  folder = mkdtempSync(path.join(tmpdir(), "varnik-e2e-entry-"));
  backend = await startDemoBackend("entry-drivers", path.join(folder, "demo.sqlite"));
  app = await startAppLauncher("entry-drivers");
  driver = await app.launch();
  await signInToShell(driver, STAFF, PIN, true);
  await closeStartUpPopups();
});

/** The notices and reminders that greet a fresh sign-in are read and closed first. */
async function closeStartUpPopups(): Promise<void> {
  await driver.sleep(2_000);
  for (let tries = 0; tries < 10; tries += 1) {
    if ((await driver.findElements(By.css(".dialog-backdrop"))).length === 0) return;
    await driver.actions().sendKeys(Key.ESCAPE).perform();
    await driver.sleep(700);
  }
}

afterAll(async () => {
  await quitQuietly(driver);
  await app?.stop();
  await backend?.stop();
  rmSync(folder, { recursive: true, force: true });
});

const DIALOG = 'section[role="dialog"]';

function entryField(label: string): By {
  return By.xpath(
    `//section[@role="dialog"]//label[span[normalize-space(.)="${label}"]]//*[self::input or self::textarea]`,
  );
}

async function fieldValues(labels: readonly string[]): Promise<string[]> {
  const values: string[] = [];
  for (const label of labels) {
    values.push(await (await waitFor(driver, entryField(label))).getAttribute("value"));
  }
  return values;
}

async function scrollTo(selector: string): Promise<void> {
  await driver.executeScript(
    `document.querySelector(arguments[0]).scrollIntoView({ block: "start" });`,
    selector,
  );
}

describe("order entry from pasted text", () => {
  it.each([
    ["空格", ["张三", "13800138000", "上海", "广州", "钢材", "20", "高栏", "13"]],
    ["口语", ["李四", "13900001111", "杭州", "成都", "普货", "32", "厢货", "9.6"]],
    ["斜杠", ["王五", "18612345678", "北京", "天津", "设备", "5", "平板", "4.2"]],
    ["分行", ["张三", "13800138000", "上海", "广州", "钢材", "20", "高栏", "13"]],
  ])("fills the form from the %s template", async (label, expected) => {
    if ((await driver.findElements(By.css(DIALOG))).length === 0)
      await pressButton(driver, "录入订单");
    await pressButton(driver, label);
    await waitFor(driver, By.xpath('//div[@role="status"][starts-with(., "已填入")]'));
    expect(
      await fieldValues(["联系人", "电话", "出发地", "目的地", "货物", "吨数", "车型", "车长"]),
    ).toEqual(expected);
    await screenshot(driver, `entry-template-${label}`);
  });

  it("fills the form from a free chat message and keeps the markup as text", async () => {
    const paste = await waitFor(driver, By.css(`${DIALOG} textarea`));
    await paste.clear();
    await paste.sendKeys(CHAT);
    await pressButton(driver, "识别并填入");
    const message = await waitFor(
      driver,
      By.xpath('//div[@role="status"][contains(., "没放进格子的：")]'),
    );
    expect(await message.getText()).toContain("<img src=x onerror=alert(1)>");
    expect(await driver.findElements(By.css('img[src="x"]'))).toHaveLength(0);
    expect(
      await fieldValues(["联系人", "电话", "出发地", "目的地", "货物", "吨数", "车长", "运费"]),
    ).toEqual(["吴海涛", "13912345678", "临沂", "青岛", "化肥", "30", "9.6", "12000"]);
    await screenshot(driver, "entry-free-chat");
  });

  it("creates the corrected order, which opens in 跟单中", async () => {
    const weight = await waitFor(driver, entryField("吨数"));
    await weight.clear();
    await weight.sendKeys("28");
    await pressButton(driver, "放进备注");
    expect(await fieldValues(["备注"])).toEqual(["<img src=x onerror=alert(1)>"]);
    await pressButton(driver, "录入并找车");
    await waitGone(driver, DIALOG);
    await waitFor(driver, By.xpath('//button[@role="tab"][@aria-selected="true"][.="跟单中"]'));
    expect(await detailSubtitle(driver)).toContain("跟单中");
    await waitFor(driver, By.xpath('//*[contains(@class,"order-detail")]//*[contains(., "28")]'));
    await screenshot(driver, "entry-created-order");
  });
});

describe("the Reference card", () => {
  it("shows the shipper's profit history as a chart and copies the confirmation text", async () => {
    await waitFor(driver, byText("div", "以前我们赚过"));
    const bars = await driver.findElements(By.css(".profit-chart rect"));
    expect(bars.length).toBeGreaterThan(1);
    await scrollTo(".reference-card");
    await screenshot(driver, "reference-card");
    const copy = await waitFor(driver, byText("button", "复制确认文案"));
    await copy.click();
    await driver.wait(async () => (await copy.getText()) === "已复制", 1_000);
    await screenshot(driver, "reference-copied");
    await driver.wait(async () => (await copy.getText()) === "复制确认文案", 3_000);
  });
});

describe("recommended drivers", () => {
  let revealed = "";

  it("reveals a driver's number", async () => {
    await scrollTo(".driver-panel");
    const first = await waitFor(driver, By.css(".driver-card"));
    await (await first.findElement(byText("button", "显示号码"))).click();
    await driver.wait(async () => {
      revealed = await (await first.findElement(By.css(".driver-number"))).getText();
      return /^\d{11}$/.test(revealed);
    }, 10_000);
    await screenshot(driver, "drivers-revealed");
  });

  it("exports the list to a CSV file with the BOM and the revealed numbers", async () => {
    const csv = path.join(folder, "drivers.csv");
    await pressButton(driver, "导出");
    focusDialog("导出推荐司机");
    screenshotScreen("drivers-save-dialog");
    saveAs(csv);
    const notice = await waitFor(
      driver,
      By.xpath('//div[contains(@class,"banner")][starts-with(normalize-space(.), "已导出 ")]'),
    );
    const count = Number(/已导出 (\d+) 位司机/.exec(await notice.getText())?.[1]);
    expect(existsSync(csv)).toBe(true);
    const text = readFileSync(csv, "utf8");
    expect(text.startsWith("\uFEFF姓名,电话,车牌,车型车长,常跑,合作单数,说明\n")).toBe(true);
    const phones = text
      .split("\n")
      .slice(1)
      .map((row) => row.split(",")[1]);
    expect(phones).toHaveLength(count);
    expect(phones).toContain(revealed);
    expect(phones.every((phone) => /^\d{11}$/.test(phone!))).toBe(true);
    await screenshot(driver, "drivers-exported");
  });

  it("picks the driver, uploads two licence images and assigns him", async () => {
    const first = await waitFor(driver, By.css(".driver-card"));
    const name = await (await first.findElement(By.css("strong"))).getText();
    await (await first.findElement(byText("button", "有空 · 选用"))).click();
    await waitFor(driver, By.css(`${DIALOG}[aria-label="配车"]`));
    expect(await fieldValues(["司机电话", "司机姓名"])).toEqual([revealed, name]);
    await (await waitFor(driver, entryField("货主价"))).sendKeys("12000");
    await (await waitFor(driver, entryField("司机价"))).sendKeys("11000");
    const image = receiptImage(folder);
    await driver.findElement(entryField("行驶证")).sendKeys(image);
    await driver.findElement(entryField("驾驶证")).sendKeys(image);
    await screenshot(driver, "assignment-filled");
    await pressButton(driver, "确认配车");
    await waitGone(driver, DIALOG);
    const assigned = await waitFor(driver, By.css('section[aria-label="已配司机"]'));
    expect(await assigned.getText()).toContain(name);
    await waitGone(driver, ".driver-panel");
    await scrollTo('section[aria-label="已配司机"]');
    await screenshot(driver, "assignment-done");
  });
});
