// Many host bridge calls from inside the page at once, each reduced to a
// short text so that answers can be compared call by call.
import type { WebDriver } from "selenium-webdriver";

export type BridgeCall = { cmd: string; args: object };

// In the page: sends one call and reduces its outcome to a text. An order
// keeps only its id and number (its countdowns move with the clock).
const POST_CALL = `
  const outcomeOf = (call) =>
    window.webkit.messageHandlers.varnik.postMessage(call).then(
      (text) => {
        const value = JSON.parse(text);
        return value && value.order
          ? "order " + value.order.id + " " + value.order.orderNo
          : "value " + JSON.stringify(value);
      },
      (error) => "error " + String(error && error.message !== undefined ? error.message : error),
    );`;

/** Each call's outcome, sent one after another. */
export async function callsOneByOne(driver: WebDriver, calls: BridgeCall[]): Promise<string[]> {
  return (await driver.executeAsyncScript(
    `${POST_CALL}
     const done = arguments[arguments.length - 1];
     (async () => {
       const outcomes = [];
       for (const call of arguments[0]) outcomes.push(await outcomeOf(call));
       return outcomes;
     })().then(done, (error) => done([String(error)]));`,
    calls,
  )) as string[];
}

/** Each call's outcome (in the order of `calls`) and the order in which they settled. */
export async function callsAllAtOnce(
  driver: WebDriver,
  calls: BridgeCall[],
): Promise<{ outcomes: string[]; settledOrder: number[] }> {
  return (await driver.executeAsyncScript(
    `${POST_CALL}
     const done = arguments[arguments.length - 1];
     const settledOrder = [];
     Promise.all(arguments[0].map((call, index) =>
       outcomeOf(call).then((outcome) => { settledOrder.push(index); return outcome; }),
     )).then((outcomes) => done({ outcomes, settledOrder }));`,
    calls,
  )) as { outcomes: string[]; settledOrder: number[] };
}

const SETTLED_KEY = "varnik-e2e-settled-before-reload";

/** Starts every call, then reloads the page on the next turn of its event
 * loop; resolves once the new page has loaded. Answers how many calls had
 * settled when the reload began. */
export async function reloadWithCallsInFlight(
  driver: WebDriver,
  calls: BridgeCall[],
): Promise<number> {
  await driver.executeScript(
    `${POST_CALL}
     window.varnikE2eOldPage = true;
     let settled = 0;
     for (const call of arguments[0]) outcomeOf(call).then(() => { settled += 1; });
     setTimeout(() => {
       sessionStorage.setItem(arguments[1], String(settled));
       location.reload();
     }, 0);`,
    calls,
    SETTLED_KEY,
  );
  await driver.wait(async () => {
    try {
      return (await driver.executeScript(
        `return window.varnikE2eOldPage === undefined && document.readyState === "complete";`,
      )) as boolean;
    } catch {
      return false; // between the two pages
    }
  }, 30_000);
  return Number(
    await driver.executeScript(`return sessionStorage.getItem(arguments[0]);`, SETTLED_KEY),
  );
}
