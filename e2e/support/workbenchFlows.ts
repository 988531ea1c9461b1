// Moving around the workbench the way a person does: the rail, the module tiles, 返回.
import { By, type WebDriver } from "selenium-webdriver";
import { hostCall, plainToken } from "./pageHost";
import { byText, clickText, waitFor } from "./screen";

/** Clicks a rail page by its label. */
export async function openRailPage(driver: WebDriver, label: string): Promise<void> {
  await (
    await waitFor(
      driver,
      By.xpath(`//nav[contains(@class,"side-rail")]//button[.//*[normalize-space(.)="${label}"]]`),
    )
  ).click();
}

/** The label of the rail page currently shown. */
export async function currentRailPage(driver: WebDriver): Promise<string> {
  return (await driver.executeScript(
    `return document.querySelector('nav.side-rail [aria-current="page"] .rail-label')?.textContent ?? "";`,
  )) as string;
}

/** A fresh workbench home: leaving the page and coming back starts it over. */
export async function freshWorkbench(driver: WebDriver): Promise<void> {
  await openRailPage(driver, "订单");
  await openRailPage(driver, "工作台");
  await waitFor(driver, byText("h3", "已完成"));
  await homeSettled(driver);
}

/** The board and the memo card have drawn their answers, so the tiles below stop moving. */
export async function homeSettled(driver: WebDriver): Promise<void> {
  await driver.wait(
    async () =>
      (await driver.executeScript(
        `return !!document.querySelector(".memo-card-text, .memo-card-empty") &&
           !!document.querySelector(".todo-row") &&
           [...document.querySelectorAll(".stat-tile-value")].every((v) => v.textContent !== "—");`,
      )) === true,
    15_000,
  );
}

export async function openModuleTile(driver: WebDriver, title: string): Promise<void> {
  await (
    await waitFor(
      driver,
      By.xpath(
        `//button[contains(@class,"module-tile")][.//span[starts-with(normalize-space(.),"${title}")]]`,
      ),
    )
  ).click();
}

/** Selects a tab of the to-do board whose label starts with `name`. */
export async function boardTab(driver: WebDriver, name: string): Promise<void> {
  await (
    await waitFor(
      driver,
      By.xpath(`//button[@role="tab"][starts-with(normalize-space(.),"${name}")]`),
    )
  ).click();
}

export async function back(driver: WebDriver): Promise<void> {
  await clickText(driver, "button", "返回");
}

/** POST on the backend with the signed-in token, through the app's proxy. */
export async function backendPost(
  driver: WebDriver,
  apiPath: string,
  body: object,
): Promise<unknown> {
  const token = await plainToken(driver);
  return hostCall(driver, "api_call", { method: "POST", path: apiPath, query: {}, body, token });
}
