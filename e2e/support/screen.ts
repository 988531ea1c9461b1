// Finding and using what a person sees on the app's screen.
import { mkdirSync, writeFileSync } from "node:fs";
import path from "node:path";
import { By, until, type WebDriver, type WebElement } from "selenium-webdriver";
import { SHOTS_DIR } from "./paths";

const WAIT_MS = 15_000;

function literal(text: string): string {
  if (!text.includes('"')) return `"${text}"`;
  return `concat(${text
    .split('"')
    .map((part) => `"${part}"`)
    .join(`, '"', `)})`;
}

/** An element of the given tag whose whole visible text is `text`. */
export function byText(tag: string, text: string): By {
  return By.xpath(`//${tag}[normalize-space(.)=${literal(text)}]`);
}

/** A text field by the caption of its label, as on the login form. */
export function fieldLabelled(caption: string): By {
  return By.xpath(`//label[span[normalize-space(.)=${literal(caption)}]]//input`);
}

export function fieldWithPlaceholder(placeholder: string): By {
  return By.xpath(`//input[@placeholder=${literal(placeholder)}]`);
}

export async function waitFor(driver: WebDriver, locator: By): Promise<WebElement> {
  const element = await driver.wait(until.elementLocated(locator), WAIT_MS);
  await driver.wait(until.elementIsVisible(element), WAIT_MS);
  return element;
}

/** Waits until nothing matches the CSS selector; asked inside the page, so a
 * node removed during the search cannot fail the check. */
export async function waitGone(driver: WebDriver, selector: string): Promise<void> {
  await driver.wait(
    async () =>
      (await driver.executeScript("return !document.querySelector(arguments[0])", selector)) ===
      true,
    WAIT_MS,
  );
}

export async function clickText(driver: WebDriver, tag: string, text: string): Promise<void> {
  await (await waitFor(driver, byText(tag, text))).click();
}

export async function typeInto(driver: WebDriver, locator: By, text: string): Promise<void> {
  const field = await waitFor(driver, locator);
  await field.clear();
  await field.sendKeys(text);
}

/** Running fades have ended (two seconds at most) and the result was painted. */
async function settled(driver: WebDriver): Promise<void> {
  await driver.executeAsyncScript(`
    const done = arguments[arguments.length - 1];
    const ended = Promise.all(document.getAnimations().map((a) => a.finished.catch(() => undefined)));
    const capped = Promise.race([ended, new Promise((r) => setTimeout(r, 2000))]);
    capped.then(() => requestAnimationFrame(() => requestAnimationFrame(() => done())));`);
  await keepPainting(driver);
}

/**
 * Without compositing, the view hands over a screenshot only with its next painted frame, and a
 * still page paints none. Three times in the next third of a second the root's background takes
 * an alpha too close to tell apart (the pixels stay the same), so a frame follows the request.
 */
async function keepPainting(driver: WebDriver): Promise<void> {
  await driver.executeScript(`
    const root = document.documentElement;
    const before = root.style.backgroundColor;
    const shade = getComputedStyle(root).backgroundColor.match(/\\d+/g).slice(0, 3).join(",");
    let tick = 0;
    const timer = setInterval(() => {
      tick += 1;
      root.style.backgroundColor = "rgba(" + shade + "," + (tick % 2 ? 0.999 : 0.998) + ")";
      if (tick === 3) {
        clearInterval(timer);
        root.style.backgroundColor = before;
      }
    }, 100);`);
}

/** Saves the whole view as a PNG in the shots folder and says where. */
export async function screenshot(driver: WebDriver, name: string): Promise<string> {
  await settled(driver);
  mkdirSync(SHOTS_DIR, { recursive: true });
  const file = path.join(SHOTS_DIR, `${name}.png`);
  writeFileSync(file, Buffer.from(await driver.takeScreenshot(), "base64"));
  console.log(`screenshot: ${file}`);
  return file;
}

/** An error banner (role alert) saying exactly `text`. */
export function alertSaying(text: string): By {
  return By.xpath(`//*[@role="alert"][normalize-space(.)=${literal(text)}]`);
}
