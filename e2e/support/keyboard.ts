// Working the app with the keyboard alone: which element holds the focus, and whether it shows.
import { Key, type WebDriver } from "selenium-webdriver";

export type Focused = {
  tag: string;
  text: string;
  label: string;
  placeholder: string;
  value: string;
  orderId: string;
  inDialog: boolean;
  /** An outline or a shadow ring is drawn around it. */
  ringShown: boolean;
};

export async function pressKeys(driver: WebDriver, ...keys: string[]): Promise<void> {
  await driver
    .actions()
    .sendKeys(...keys)
    .perform();
}

export async function focused(driver: WebDriver): Promise<Focused> {
  return (await driver.executeScript(`
    const el = document.activeElement;
    window.__visited?.add(el);
    const style = getComputedStyle(el);
    return {
      tag: el.tagName.toLowerCase(),
      text: (el.textContent ?? "").trim(),
      label: el.getAttribute("aria-label") ?? "",
      placeholder: el.getAttribute("placeholder") ?? "",
      value: "value" in el ? String(el.value) : "",
      orderId: el.dataset?.orderId ?? "",
      inDialog: !!el.closest('[role="dialog"]'),
      ringShown: (style.outlineStyle !== "none" && parseFloat(style.outlineWidth) > 0)
        || style.boxShadow !== "none",
    };`)) as Focused;
}

/** Presses Tab (or Shift+Tab) until the focus is on what `wanted` accepts; fails after `limit`. */
export async function tabTo(
  driver: WebDriver,
  wanted: (f: Focused) => boolean,
  { back = false, limit = 80 } = {},
): Promise<Focused> {
  const passed: string[] = [];
  for (let i = 0; i < limit; i += 1) {
    if (back)
      await driver.actions().keyDown(Key.SHIFT).sendKeys(Key.TAB).keyUp(Key.SHIFT).perform();
    else await pressKeys(driver, Key.TAB);
    const now = await focused(driver);
    if (wanted(now)) return now;
    passed.push(now.text || now.label || now.placeholder || now.tag);
  }
  throw new Error(`not reached by Tab; passed: ${passed.join(" | ")}`);
}

/** From now on, every element `focused` finds is remembered (the parts of a date field send
 * no focus events to it, so events alone would miss it). */
export async function recordFocus(driver: WebDriver): Promise<void> {
  await driver.executeScript(`window.__visited = new Set();`);
}

/**
 * The controls inside `root` that the focus has not visited since `recordFocus`: enabled,
 * shown and tabbable ones (a list's cards that are not its tab stop are left out).
 */
export async function unvisitedControls(driver: WebDriver, root: string): Promise<string[]> {
  return (await driver.executeScript(
    `return [...document.querySelector(arguments[0]).querySelectorAll(
        "button, input, select, textarea, a[href], [tabindex]")]
      .filter((el) => !el.disabled && el.tabIndex >= 0 && el.getClientRects().length > 0)
      .filter((el) => !window.__visited.has(el))
      .map((el) => [el.tagName, el.type, el.textContent || el.getAttribute("aria-label")
        || el.getAttribute("placeholder") || el.closest("label")?.textContent || ""].join(" ").trim());`,
    root,
  )) as string[];
}
