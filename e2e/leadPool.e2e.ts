// The lead-return warning after sign-in, across a hidden window and the lock; the lead pool's
// claim channel; the old-shipper card with its chart and every kind of feedback.
import { execFileSync } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { By, type WebDriver } from "selenium-webdriver";
import { startDemoBackend, type DemoBackend } from "./support/demoBackend";
import { PIN, enterPin, setFirstPin, signIn } from "./support/flows";
import {
  LEAD_WARNING,
  cardButton,
  closeFollowingPopups,
  hideAndShowWindow,
  pressTab,
  openLeadNamed,
  passNoticesToWarning,
  selectedLeadTab,
  warningShown,
} from "./support/leadPoolFlows";
import { byText, clickText, screenshot, waitFor, waitGone } from "./support/screen";
import { quitQuietly, startAppLauncher, type AppLauncher } from "./support/webKitDriver";

let folder: string;
let downloads: string;
let backend: DemoBackend;
let launcher: AppLauncher;
let driver: WebDriver;
const savedConfigHome = process.env.XDG_CONFIG_HOME;

function sql(query: string): string {
  return execFileSync("sqlite3", [path.join(folder, "demo.sqlite"), query])
    .toString()
    .trim();
}

beforeAll(async () => {
  folder = mkdtempSync(path.join(tmpdir(), "varnik-e2e-leads-"));
  // The app saves downloads where the desktop's user folders say.
  downloads = path.join(folder, "Downloads");
  writeFileSync(path.join(folder, "user-dirs.dirs"), `XDG_DOWNLOAD_DIR="${downloads}"\n`);
  process.env.XDG_CONFIG_HOME = folder;
  backend = await startDemoBackend("lead-pool", path.join(folder, "demo.sqlite"), {
    keepLeadPopups: true,
  });
  launcher = await startAppLauncher("lead-pool");
  driver = await launcher.launch();
});

afterAll(async () => {
  await quitQuietly(driver);
  await launcher?.stop();
  await backend?.stop();
  if (savedConfigHome === undefined) delete process.env.XDG_CONFIG_HOME;
  else process.env.XDG_CONFIG_HOME = savedConfigHome;
  rmSync(folder, { recursive: true, force: true });
});

describe("the lead-return warning", () => {
  it("appears after sign-in when fed-back leads are due to return", async () => {
    await signIn(driver);
    await setFirstPin(driver);
    const warning = await passNoticesToWarning(driver);
    const due = Number(
      sql(
        "SELECT count(*) FROM leads WHERE employee_id = 2 AND state = 'followed' AND reclaim_at <= strftime('%s','now') + 5 * 86400",
      ),
    );
    expect(due).toBeGreaterThan(0);
    expect(await warning.getText()).toContain(`你有 ${due} 条已反馈的线索，5 天内会回到线索池。`);
    await screenshot(driver, "lead-warning");
  });

  it("稍后 hides it until the window is hidden and shown again", async () => {
    await clickText(driver, "button", "稍后");
    await waitGone(driver, '[aria-label="线索即将回到线索池"]');
    await driver.sleep(1_000);
    expect(await warningShown(driver)).toBe(false);
    await hideAndShowWindow(driver);
    await waitFor(driver, LEAD_WARNING);
    await screenshot(driver, "lead-warning-after-restore");
  });

  it("waits under the lock overlay and shows once unlocked", async () => {
    await clickText(driver, "button", "稍后");
    await waitGone(driver, '[aria-label="线索即将回到线索池"]');
    await closeFollowingPopups(driver);
    await clickText(driver, "button", "锁屏");
    await waitFor(driver, byText("h2", "已锁屏"));
    await hideAndShowWindow(driver);
    await driver.sleep(1_000);
    expect(await warningShown(driver)).toBe(false);
    await screenshot(driver, "lead-warning-locked");
    await enterPin(driver, PIN);
    await waitGone(driver, ".lock-overlay");
    await waitFor(driver, LEAD_WARNING);
    await screenshot(driver, "lead-warning-after-unlock");
  });

  it("去跟进 opens the lead pool on the first lead's channel among the fed-back leads due", async () => {
    const channel = sql(
      "SELECT channel FROM leads WHERE employee_id = 2 AND state = 'followed' AND reclaim_at > strftime('%s','now') ORDER BY reclaim_at LIMIT 1",
    );
    await clickText(driver, "button", "去跟进");
    await waitFor(driver, byText("h2", "货主线索"));
    const label = `老货主${channel.toUpperCase()}`;
    await waitFor(driver, selectedLeadTab(label));
    await waitFor(driver, selectedLeadTab("即将回收"));
    await waitFor(driver, selectedLeadTab("已反馈"));
    await waitFor(driver, By.css(".lead-list .lead-row .reclaim"));
    await screenshot(driver, "lead-pool-returning");
  });
});

describe("the claim channel", () => {
  it("claims a lead", async () => {
    await pressTab(driver, "挖掘客户线索");
    await waitFor(
      driver,
      byText("p", "挖掘客户线索。24 小时未认领会回到线索池。这里是认领，不是老货主跟进。"),
    );
    const name = sql(
      "SELECT contact_name FROM leads WHERE employee_id = 2 AND channel = 'a1' AND state = 'offered' AND claim_deadline > strftime('%s','now') ORDER BY claim_deadline, id LIMIT 1",
    );
    await openLeadNamed(driver, name);
    await screenshot(driver, "lead-claim-before");
    await clickText(driver, "button", "认领");
    await waitGone(driver, ".lead-pane button.primary");
    await waitFor(
      driver,
      By.xpath(
        `//button[contains(@class,"lead-row")][.//span[normalize-space(.)="${name}"]]//span[normalize-space(.)="已认领"]`,
      ),
    );
    await screenshot(driver, "lead-claimed");
  });
});

describe("the old-shipper card", () => {
  // The number shows on the earliest lead still owing feedback; later ones wait for it.
  const first = () =>
    sql(
      "SELECT id || '|' || contact_name FROM leads WHERE employee_id = 2 AND state = 'assigned' AND reclaim_at > strftime('%s','now') ORDER BY assigned_at, id LIMIT 1",
    ).split("|");

  it("withholds the number of a lead while an earlier one owes feedback", async () => {
    const [firstId] = first();
    const [, name] = sql(
      `SELECT id || '|' || contact_name FROM leads WHERE employee_id = 2 AND channel = 'a' AND state = 'assigned' AND id <> ${firstId} AND contact_name NOT IN (SELECT contact_name FROM leads WHERE id = ${firstId}) ORDER BY assigned_at DESC LIMIT 1`,
    ).split("|");
    await pressTab(driver, "老货主A");
    await pressTab(driver, "待跟进");
    await openLeadNamed(driver, name);
    await waitFor(
      driver,
      By.xpath('//p[contains(normalize-space(.)," · 请先跟进上一条未反馈线索")]'),
    );
    await screenshot(driver, "old-shipper-withheld");
  });

  let cardLead = "";
  let cardLeadSubmit = "保存反馈";

  it("shows the card with its number, routes and deal chart", async () => {
    const [id, name] = first();
    cardLead = id;
    expect(sql(`SELECT channel FROM leads WHERE id = ${id}`)).toBe("a");
    await openLeadNamed(driver, name);
    await waitFor(driver, cardButton("复制号码"));
    await waitFor(driver, byText("span", "最近成交价与盈利"));
    const bars = await driver.findElements(By.css(".deal-chart-group"));
    expect(bars.length).toBe(Number(sql(`SELECT count(*) FROM lead_deals WHERE lead_id = ${id}`)));
    await clickText(driver, "button", "复制号码");
    await waitFor(
      driver,
      By.xpath('//*[@role="status"][starts-with(normalize-space(.),"号码已复制：")]'),
    );
    await screenshot(driver, "old-shipper-card");
  });

  it.each([
    ["这阵不发", "idle"],
    ["这票有货要做", "has_cargo"],
    ["打不通", "no_answer"],
    ["空号或不是货主", "invalid"],
  ])("records %s", async (text, key) => {
    const id = cardLead;
    await (await waitFor(driver, cardButton(text))).click();
    await clickText(driver, "button", cardLeadSubmit);
    cardLeadSubmit = "再次跟进";
    await waitFor(
      driver,
      By.xpath(
        `//p[contains(@class,"card-feedback-note")][starts-with(normalize-space(.),"${text} ")]`,
      ),
    );
    expect(sql(`SELECT result || '|' || next_contact_at FROM leads WHERE id = ${id}`)).toBe(
      `${key}|`,
    );
    await screenshot(driver, `old-shipper-feedback-${key}`);
  });

  it("books the next shipment: feedback stored and the local reminder kept", async () => {
    const id = cardLead;
    await (await waitFor(driver, cardButton("约了下次发货"))).click();
    await clickText(driver, "button", "再次跟进");
    await waitFor(
      driver,
      By.xpath('//*[@role="alert"][normalize-space(.)="约了下次发货时要填写日期和时间"]'),
    );
    const field = await waitFor(driver, By.css('input[aria-label="下次发货时间"]'));
    // The picker's text entry differs between engines; set it the way a pick would.
    await driver.executeScript(
      `const input = arguments[0];
       Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value").set.call(input, "2030-05-03T09:30");
       input.dispatchEvent(new Event("input", { bubbles: true }));`,
      field,
    );
    await (await waitFor(driver, By.css('textarea[placeholder="备注，可空"]'))).sendKeys("带回单");
    await clickText(driver, "button", "再次跟进");
    await waitFor(
      driver,
      By.xpath('//*[@role="status"][starts-with(normalize-space(.),"已提交")]'),
    );
    await waitFor(driver, cardButton("再次跟进"));
    expect(sql(`SELECT result || '|' || next_contact_at FROM leads WHERE id = ${id}`)).toBe(
      "booked|2030-05-03 09:30",
    );
    const reminders = (await driver.executeScript(
      'return localStorage.getItem("qx.desktop.reminders")',
    )) as string;
    expect(reminders).toContain(`lead:${id}:2030-05-03 09:30`);
    await screenshot(driver, "old-shipper-booked");
  });

  it("has downloaded the booking's calendar file", async () => {
    const name = sql(`SELECT contact_name FROM leads WHERE id = ${cardLead}`);
    const file = path.join(downloads, `约定发货 · ${name}.ics`);
    await driver.wait(async () => existsSync(file), 10_000);
    expect(readFileSync(file, "utf8")).toContain("BEGIN:VCALENDAR");
  });
});
