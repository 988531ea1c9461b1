// The start-up notice popup and the rail's pages, as a person goes through them.
import { By, type WebDriver } from "selenium-webdriver";
import { byText, clickText, waitFor } from "./screen";

const NOTICE_DIALOG = '[role="dialog"][aria-label^="公告"]';

/** The notice popup's title, or null while none shows; asked inside the page, so a
 * popup replaced during the question cannot fail it. */
async function noticeTitle(driver: WebDriver): Promise<string | null> {
  return (await driver.executeScript(
    "return document.querySelector(arguments[0])?.getAttribute('aria-label') ?? null",
    NOTICE_DIALOG,
  )) as string | null;
}

/** The titles of the notice popup as it walks through its queue, acknowledging each. */
export async function walkNotices(
  driver: WebDriver,
  onEach?: (title: string, index: number) => Promise<void>,
): Promise<string[]> {
  const titles: string[] = [];
  await waitFor(driver, By.css(NOTICE_DIALOG));
  for (let title = await noticeTitle(driver); title !== null; title = await noticeTitle(driver)) {
    titles.push(title);
    await onEach?.(title, titles.length - 1);
    await (await waitFor(driver, By.css(`${NOTICE_DIALOG} button.notice-next`))).click();
    const shown = title;
    await driver.wait(async () => (await noticeTitle(driver)) !== shown, 15_000);
  }
  return titles;
}

/** True when no notice popup shows within the given time after the shell is usable. */
export async function noNoticeWithin(driver: WebDriver, ms: number): Promise<boolean> {
  const end = Date.now() + ms;
  while (Date.now() < end) {
    if ((await noticeTitle(driver)) !== null) return false;
    await driver.sleep(200);
  }
  return true;
}

export async function openRailPage(driver: WebDriver, label: string): Promise<void> {
  await (
    await waitFor(driver, By.xpath(`//nav//button[.//span[normalize-space(.)="${label}"]]`))
  ).click();
}

/** The rail page shown as current. */
export async function currentRailPage(driver: WebDriver): Promise<string> {
  const current = await waitFor(driver, By.css('nav .rail-page[aria-current="page"] .rail-label'));
  return current.getText();
}

export async function logOutFromMine(driver: WebDriver): Promise<void> {
  await openRailPage(driver, "我的");
  await clickText(driver, "button", "退出登录");
  await waitFor(driver, byText("h2", "员工登录"));
}
