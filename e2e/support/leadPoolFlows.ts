// The start-up popups before the lead-return warning, the warning itself, the window hidden
// and shown again, and the lead pool screen, as a person meets them.
import { execFileSync } from "node:child_process";
import { By, type WebDriver, type WebElement } from "selenium-webdriver";
import { waitFor } from "./screen";

export const LEAD_WARNING = By.css('[role="alertdialog"][aria-label="线索即将回到线索池"]');
const NOTICE_NEXT = '[role="dialog"][aria-label^="公告"] button.notice-next';

/** Acknowledges announcements until the lead-return warning shows. */
export async function passNoticesToWarning(driver: WebDriver): Promise<WebElement> {
  await driver.wait(async () => {
    if ((await driver.findElements(LEAD_WARNING)).length > 0) return true;
    const next = await driver.findElements(By.css(NOTICE_NEXT));
    if (next.length > 0 && (await next[0].isEnabled())) await next[0].click().catch(() => {});
    return false;
  }, 30_000);
  return waitFor(driver, LEAD_WARNING);
}

export async function warningShown(driver: WebDriver): Promise<boolean> {
  return (await driver.findElements(LEAD_WARNING)).length > 0;
}

/** Hides the main window and maps it again, as a minimise and restore would. */
export async function hideAndShowWindow(driver: WebDriver): Promise<void> {
  const window = ["search", "--sync", "--name", "^VarnikCRM$"];
  execFileSync("xdotool", [...window, "windowunmap", "--sync"]);
  await driver.sleep(300);
  execFileSync("xdotool", [...window, "windowmap", "--sync"]);
}

/** The tab of the lead pool with this exact label. */
export function leadTab(label: string): By {
  return By.xpath(`//button[@role="tab"][normalize-space(.)="${label}"]`);
}

export function selectedLeadTab(prefix: string): By {
  return By.xpath(
    `//button[@role="tab"][@aria-selected="true"][starts-with(normalize-space(.),"${prefix}")]`,
  );
}

/** Presses the tab whose label starts with `prefix` (lists re-render their tabs) until it is
 * the selected one. */
export async function pressTab(driver: WebDriver, prefix: string): Promise<void> {
  const tab = By.xpath(`//button[@role="tab"][starts-with(normalize-space(.),"${prefix}")]`);
  await driver.wait(async () => {
    try {
      await (await driver.findElement(tab)).click();
      return (await driver.findElements(selectedLeadTab(prefix))).length > 0;
    } catch {
      return false;
    }
  }, 15_000);
}

/** The rows of the lead list, each as its name and detail text. */
export async function leadRows(driver: WebDriver): Promise<WebElement[]> {
  await waitFor(driver, By.css(".lead-list .lead-row"));
  return driver.findElements(By.css(".lead-list .lead-row"));
}

export async function openLeadNamed(driver: WebDriver, name: string): Promise<void> {
  await (
    await waitFor(
      driver,
      By.xpath(`//button[contains(@class,"lead-row")][.//span[normalize-space(.)="${name}"]]`),
    )
  ).click();
  await waitFor(
    driver,
    By.xpath(`//h3[contains(@class,"lead-pane-name")][normalize-space(.)="${name}"]`),
  );
}

export function cardButton(label: string): By {
  return By.xpath(
    `//section[contains(@class,"old-shipper-card")]//button[normalize-space(.)="${label}"]`,
  );
}

/** For scenarios about other screens: presses "稍后" if the warning shows within `ms` after
 * the announcements, so it covers nothing they click. */
export async function passLeadReturnWarning(driver: WebDriver, ms = 5_000): Promise<void> {
  try {
    await driver.wait(async () => (await driver.findElements(LEAD_WARNING)).length > 0, ms);
  } catch {
    return;
  }
  await (await waitFor(driver, By.xpath('//button[normalize-space(.)="稍后"]'))).click();
}

/** Once the warning is away, the appointment-due popup may follow; closes what comes. */
export async function closeFollowingPopups(driver: WebDriver, ms = 3_000): Promise<void> {
  const dialog = By.css('[role="dialog"] .dialog-close');
  try {
    await driver.wait(async () => (await driver.findElements(dialog)).length > 0, ms);
  } catch {
    return;
  }
  await driver.wait(async () => {
    const open = await driver.findElements(dialog);
    if (open.length === 0) return true;
    await open[open.length - 1].click().catch(() => {});
    return false;
  }, 15_000);
}
