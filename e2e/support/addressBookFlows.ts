// What a person does in the address book, step by step.
import { By, type WebDriver } from "selenium-webdriver";
import { PIN, enterPin, setFirstPin, signIn, waitForUsableShell } from "./flows";
import { byText, waitFor } from "./screen";
import { homeSettled, openModuleTile } from "./workbenchFlows";

export type Account = { username: string; password: string; displayName: string };

export const MANAGER: Account = {
  username: "manager",
  password: "demo1234",
  displayName: "王建国",
};
export const ZHANGWEI: Account = {
  username: "zhangwei",
  password: "demo1234",
  displayName: "张伟",
};
export const MANAGER_PIN = "1357";

function xpathText(text: string): string {
  return text.includes('"') ? `'${text}'` : `"${text}"`;
}

/** What the lock gate shows: its first-PIN setup, the lock screen, or nothing (the shell). */
async function lockGateState(driver: WebDriver): Promise<string> {
  let state = "";
  await driver.wait(async () => {
    state = (await driver.executeScript(
      `const heading = [...document.querySelectorAll("h2")].map((h) => h.textContent.trim());
       if (heading.includes("设置锁屏密码")) return "setup";
       if (heading.includes("已锁屏")) return "locked";
       return document.querySelector("nav") && !document.querySelector(".lock-overlay") ? "shell" : "";`,
    )) as string;
    return state !== "";
  }, 15_000);
  return state;
}

/** Signs in and gets past the lock setup or the lock screen, whichever comes. */
export async function signInToShell(driver: WebDriver, account: Account, pin = PIN) {
  await signIn(driver, account);
  await driver.wait(
    async () => (await driver.findElements(byText("h2", "员工登录"))).length === 0,
    15_000,
  );
  await resumeSession(driver, pin);
}

/** Back into a session: the lock setup or the lock screen, if one shows, then the shell. */
export async function resumeSession(driver: WebDriver, pin = PIN) {
  const state = await lockGateState(driver);
  if (state === "setup") await setFirstPin(driver, pin);
  if (state === "locked") await enterPin(driver, pin);
  await waitForUsableShell(driver);
}

/** Steps through the appointment-due popup when the backend has leads coming due. */
export async function dismissDuePopup(driver: WebDriver): Promise<void> {
  await driver.sleep(1_000);
  for (;;) {
    const buttons = await driver.findElements(
      By.xpath(
        '//section[starts-with(@aria-label, "约定要到了")]//button[normalize-space(.)="知道了" or normalize-space(.)="下一条"]',
      ),
    );
    if (buttons.length === 0) return;
    await buttons[0].click();
  }
}

export async function openAddressBook(driver: WebDriver): Promise<void> {
  if ((await driver.findElements(byText("h2", "通讯录"))).length > 0) return;
  await (
    await waitFor(
      driver,
      By.xpath(
        '//nav//button[.//*[contains(@class, "rail-label") and normalize-space(.)="工作台"]]',
      ),
    )
  ).click();
  await homeSettled(driver);
  await openModuleTile(driver, "通讯录");
  await waitFor(driver, byText("h2", "通讯录"));
}

export function contactRow(name: string): By {
  return By.xpath(
    `//button[contains(@class, "contact-row")][.//span[normalize-space(.)=${xpathText(name)}]]`,
  );
}

export async function openContact(driver: WebDriver, name: string): Promise<void> {
  await (await waitFor(driver, contactRow(name))).click();
  await waitFor(driver, byText("h3", name));
}

/** Sets an input as typing would (date and time pickers take no keys under automation). */
export async function setInputValue(driver: WebDriver, locator: By, value: string) {
  const input = await waitFor(driver, locator);
  await driver.executeScript(
    `const input = arguments[0];
     Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value").set.call(input, arguments[1]);
     input.dispatchEvent(new Event("input", { bubbles: true }));`,
    input,
    value,
  );
}

/** A Shanghai wall-clock time `minutes` after the current minute began, as the picker and the backend write it. */
export function shanghaiMinutesAhead(minutes: number): { picked: string; agreed: string } {
  const start = Math.floor(Date.now() / 60_000) * 60_000;
  const wall = new Date(start + minutes * 60_000 + 8 * 60 * 60_000).toISOString();
  const picked = wall.slice(0, 16);
  return { picked, agreed: picked.replace("T", " ") };
}

/** Waits until the current minute has at least `second` seconds gone. */
export async function waitForSecond(driver: WebDriver, second: number): Promise<void> {
  const gone = (Date.now() % 60_000) / 1000;
  if (gone < second) await driver.sleep((second - gone) * 1000);
}

export async function pressInDialog(driver: WebDriver, dialogTitle: string, button: string) {
  await (
    await waitFor(
      driver,
      By.xpath(
        `//section[@aria-label=${xpathText(dialogTitle)}]//button[normalize-space(.)=${xpathText(button)}]`,
      ),
    )
  ).click();
}
