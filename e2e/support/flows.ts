// What a person does on the sign-in and lock screens, step by step.
import { By, type WebDriver } from "selenium-webdriver";
import {
  byText,
  clickText,
  fieldLabelled,
  fieldWithPlaceholder,
  typeInto,
  waitFor,
  waitGone,
} from "./screen";

// Seeded by the demo backend; this account has no lock password yet.
export const STAFF = { username: "staff", password: "demo1234", displayName: "李晓梅" };
export const PIN = "2468";
export const RAIL_PAGES = ["订单", "工作台", "消息", "我的"];

export const AGREEMENT_BOX = By.css('input[type="checkbox"][aria-label="同意用户协议和隐私政策"]');
export const LOGIN_HEADING = byText("h2", "员工登录");

export async function fillLogin(driver: WebDriver, username: string, password: string) {
  await typeInto(driver, fieldLabelled("账号"), username);
  await typeInto(driver, fieldLabelled("密码"), password);
}

export async function signIn(driver: WebDriver, account = STAFF): Promise<void> {
  await waitFor(driver, LOGIN_HEADING);
  await fillLogin(driver, account.username, account.password);
  const box = await waitFor(driver, AGREEMENT_BOX);
  if (!(await box.isSelected())) await box.click();
  await clickText(driver, "button", "登录");
}

export async function setFirstPin(driver: WebDriver, pin = PIN): Promise<void> {
  await waitFor(driver, byText("h2", "设置锁屏密码"));
  await typeInto(driver, fieldWithPlaceholder("锁屏密码（4–8 位数字）"), pin);
  await typeInto(driver, fieldWithPlaceholder("再输入一次"), pin);
  await clickText(driver, "button", "保存并进入");
}

export async function enterPin(driver: WebDriver, pin: string): Promise<void> {
  await waitFor(driver, byText("h2", "已锁屏"));
  await typeInto(driver, fieldWithPlaceholder("锁屏密码"), pin);
  await clickText(driver, "button", "解锁");
}

/** The rail's page buttons: label and badge text ("" without a badge). */
export async function railPages(driver: WebDriver): Promise<{ label: string; badge: string }[]> {
  await waitFor(driver, By.css("nav.side-rail"));
  return (await driver.executeScript(
    `return [...document.querySelectorAll("nav.side-rail .rail-page")].map((b) => ({
       label: b.querySelector(".rail-label")?.textContent ?? "",
       badge: b.querySelector(".rail-badge")?.textContent ?? "",
     }));`,
  )) as { label: string; badge: string }[];
}

/** The shell is usable: the rail is there and no lock overlay covers it. */
export async function waitForUsableShell(driver: WebDriver): Promise<void> {
  await waitFor(driver, byText("button", "锁屏"));
  await waitGone(driver, ".lock-overlay");
}
