// Self-update: the Mine page's "检查更新" line in each state, then a newer
// signed build offered by the loopback channel is downloaded with progress,
// replaces the program and starts again showing the new version.
import { mkdtempSync, readFileSync, readdirSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { By, type WebDriver } from "selenium-webdriver";
import { startDemoBackend, type DemoBackend } from "./support/demoBackend";
import { setFirstPin, signIn, waitForUsableShell } from "./support/flows";
import { startInstalledApp, type InstalledApp } from "./support/installedApp";
import { openRailPage } from "./support/messageFlows";
import { processesOf } from "./support/processes";
import { byText, clickText, screenshot, waitFor, waitGone } from "./support/screen";
import {
  OFFERED_PROGRAM,
  offer,
  startStalledChannel,
  startUpdateChannel,
  type UpdateChannel,
} from "./support/updateChannel";
import { quitQuietly } from "./support/webKitDriver";

// A pause after each 64 KiB of the 18 MB program: about two seconds of progress.
const PACE_MS = 8;
const PROMPT = '[role="dialog"][aria-label="发现新版本"]';

let backend: DemoBackend;
let channelDir: string;
let channel: UpdateChannel | undefined;
let app: InstalledApp;
let driver: WebDriver;

beforeAll(async () => {
  backend = await startDemoBackend("self-update");
  channelDir = mkdtempSync(path.join(tmpdir(), "varnik-channel-"));
  offer.sameVersion(channelDir);
  channel = await startUpdateChannel("self-update", channelDir, PACE_MS);
  app = await startInstalledApp("self-update");
  driver = await app.attach();
  await signIn(driver);
  await setFirstPin(driver);
  await waitForUsableShell(driver);
});

afterAll(async () => {
  await quitQuietly(driver);
  await app?.stop();
  await channel?.stop();
  await backend?.stop();
  rmSync(channelDir, { recursive: true, force: true });
});

const updateCard = By.xpath('//section[contains(@class,"surface-card")][@aria-label="检查更新"]');

async function checkButton() {
  return (await waitFor(driver, updateCard)).findElement(By.css("button"));
}

async function updateLine(text: string, failed = false) {
  const line = await waitFor(driver, byText("p", text));
  expect(await line.getAttribute("class")).toBe(failed ? "mine-line mine-line-bad" : "mine-line");
}

describe("self-update", () => {
  it("shows the Mine page's update line in each state", async () => {
    await openRailPage(driver, "我的");
    await updateLine("当前 0.1.6");
    await screenshot(driver, "update-line-current");

    await (await checkButton()).click();
    await updateLine("已是最新版本");
    await screenshot(driver, "update-line-up-to-date");

    await channel?.stop();
    channel = undefined;
    const stalled = await startStalledChannel();
    await (await checkButton()).click();
    await updateLine("正在检查…");
    expect(await (await checkButton()).isEnabled()).toBe(false);
    await stalled.connected;
    await screenshot(driver, "update-line-checking");
    await stalled.stop();
    await updateLine("暂时无法检查更新", true);
    await screenshot(driver, "update-line-failed");

    offer.newerVersionFile(channelDir);
    channel = await startUpdateChannel("self-update-offer", channelDir, PACE_MS);
    await (await checkButton()).click();
    const prompt = await waitFor(driver, By.css(PROMPT));
    expect(await prompt.getText()).toContain("新版本 0.1.7");
    await screenshot(driver, "update-prompt-offered");
    await clickText(driver, "button", "稍后");
    await waitGone(driver, PROMPT);
    await updateLine("有新版本 0.1.7");
    await screenshot(driver, "update-line-newer");
  });

  it("retries a failed download, then replaces the program and starts the new version", async () => {
    await (await checkButton()).click();
    await waitFor(driver, By.css(PROMPT));
    await clickText(driver, "button", "立即更新");
    await waitFor(driver, byText("p", "下载失败，请稍后重试"));
    const buttons = await driver.findElements(By.css(`${PROMPT} button`));
    expect(await Promise.all(buttons.map((b) => b.getText()))).toEqual(["取消", "重试"]);
    await screenshot(driver, "update-prompt-failed");

    offer.newerProgram(channelDir);
    await clickText(driver, "button", "重试");
    await driver.wait(async () => /^正在下载 \d+%$/.test(await progressText()), 15_000);
    await screenshot(driver, "update-prompt-downloading");

    const newer = readFileSync(OFFERED_PROGRAM);
    await driver.wait(() => readFileSync(app.program).equals(newer), 60_000);
    await quitQuietly(driver);
    driver = await app.attach();
    await waitForUsableShell(driver);
    await openRailPage(driver, "我的");
    await updateLine("当前 0.1.7");
    expect(await driver.findElements(By.css(PROMPT))).toHaveLength(0);
    await screenshot(driver, "update-restarted-new-version");
    expect(processesOf(app.program)).toHaveLength(1);
    // The installer removed itself and wrote no error.
    expect(readdirSync(app.tempDir).filter((name) => name.startsWith("qx-update"))).toEqual([]);
  });
});

/** The prompt's message line, or "" once the page is gone. */
async function progressText(): Promise<string> {
  return (await driver
    .executeScript('return document.querySelector(".update-message")?.textContent ?? ""')
    .catch(() => "")) as string;
}
