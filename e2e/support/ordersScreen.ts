// What a person does on the orders page: tabs, cards, the detail and its banners.
import { writeFileSync } from "node:fs";
import path from "node:path";
import { By, type WebDriver } from "selenium-webdriver";
import { enterPin, setFirstPin, signIn, waitForUsableShell } from "./flows";
import { byText, clickText, waitFor } from "./screen";

/** Signs in and passes the lock: the first PIN for a new account, the known one otherwise. */
export async function signInToShell(
  driver: WebDriver,
  account: { username: string; password: string; displayName: string },
  pin: string,
  firstTime: boolean,
): Promise<void> {
  await signIn(driver, account);
  if (firstTime) await setFirstPin(driver, pin);
  else if (await isShown(driver, byText("h2", "已锁屏"))) await enterPin(driver, pin);
  await waitForUsableShell(driver);
}

/** After a restart: the login screen, the lock screen or the shell itself, whichever shows. */
export async function resumeShell(
  driver: WebDriver,
  account: { username: string; password: string; displayName: string },
  pin: string,
): Promise<void> {
  const login = byText("h2", "员工登录");
  const lock = byText("h2", "已锁屏");
  const shell = byText("button", "锁屏");
  await driver.wait(async () => {
    for (const locator of [login, lock, shell]) {
      if ((await driver.findElements(locator)).length > 0) return true;
    }
    return false;
  }, 30_000);
  if ((await driver.findElements(login)).length > 0) {
    await signInToShell(driver, account, pin, false);
    return;
  }
  if ((await driver.findElements(lock)).length > 0) await enterPin(driver, pin);
  await waitForUsableShell(driver);
}

async function isShown(driver: WebDriver, locator: By): Promise<boolean> {
  try {
    await driver.wait(async () => (await driver.findElements(locator)).length > 0, 3_000);
    return true;
  } catch {
    return false;
  }
}

export async function openTab(driver: WebDriver, label: string): Promise<void> {
  await (
    await waitFor(driver, By.xpath(`//button[@role="tab"][normalize-space(.)="${label}"]`))
  ).click();
  await waitFor(
    driver,
    By.xpath(`//button[@role="tab"][@aria-selected="true"][normalize-space(.)="${label}"]`),
  );
  // The tab's own list has come once the refresh button is no longer busy.
  await waitFor(driver, By.xpath('//button[normalize-space(.)="刷新"][not(@disabled)]'));
}

/** The route titles of the cards now listed, top to bottom. */
export async function cardTitles(driver: WebDriver): Promise<string[]> {
  return (await driver.executeScript(
    `return [...document.querySelectorAll(".order-card .order-card-title")].map((t) => t.textContent);`,
  )) as string[];
}

/** The second line of every card: order number, freight and deadline. */
export async function cardNumbers(driver: WebDriver): Promise<string[]> {
  return (await driver.executeScript(
    `return [...document.querySelectorAll(".order-card")].map((c) => c.querySelectorAll(".order-card-line")[1]?.textContent ?? "");`,
  )) as string[];
}

/** Opens the card at `index` and waits until the detail shows that order. */
export async function openCard(driver: WebDriver, index: number): Promise<string> {
  const cards = await driver.findElements(By.css(".order-card"));
  const card = cards[index]!;
  const orderNo = (await card.findElements(By.css(".order-card-line")))[1]!;
  const wanted = (await orderNo.getText()).split(" · ")[0]!;
  await card.click();
  await driver.wait(async () => (await detailSubtitle(driver)).startsWith(`${wanted} · `), 15_000);
  return detailSubtitle(driver);
}

/** Read inside the page: the detail is drawn anew for each order, so a node found first may be
 * gone by the time it is read. */
export async function detailSubtitle(driver: WebDriver): Promise<string> {
  let subtitle: string | null = null;
  await driver.wait(async () => {
    subtitle = await driver.executeScript<string | null>(
      "return document.querySelector('.order-detail .detail-heading .muted')?.textContent ?? null",
    );
    return subtitle !== null;
  }, 15_000);
  return subtitle ?? "";
}

/** A banner (status or alert) with exactly this text. */
export function bannerSaying(text: string): By {
  return By.xpath(`//div[contains(@class,"banner")][normalize-space(.)="${text}"]`);
}

export async function pressButton(driver: WebDriver, label: string): Promise<void> {
  await clickText(driver, "button", label);
}

/** Picks a sub-filter of 跟单中 and waits until the list drawn is the filtered one. */
export async function pickSubFilter(driver: WebDriver, label: string): Promise<void> {
  await pressButton(driver, label);
  await waitFor(
    driver,
    By.xpath(
      `//div[@aria-label="跟单筛选"]/button[@aria-pressed="true"][normalize-space(.)="${label}"]`,
    ),
  );
}

/** A small real PNG for the receipt upload. */
export function receiptImage(folder: string): string {
  const file = path.join(folder, "receipt.png");
  writeFileSync(
    file,
    Buffer.from(
      "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNkYPhfDwAChwGA60e6kgAAAABJRU5ErkJggg==",
      "base64",
    ),
  );
  return file;
}
