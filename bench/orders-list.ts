// The orders list with 2,000 following orders for one account, measured in the
// real web view. Prints figures; asserts nothing.
// Run: bash bench/orders-list.sh   (after a build; the demo port must be free)
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { By, type WebDriver } from "selenium-webdriver";
import { startDemoBackend } from "../e2e/support/demoBackend";
import { STAFF } from "../e2e/support/flows";
import { openTab, signInToShell } from "../e2e/support/ordersScreen";
import { plainToken } from "../e2e/support/pageHost";
import { LOGS_DIR } from "../e2e/support/paths";
import { screenshot, waitFor } from "../e2e/support/screen";
import { quitQuietly, startAppLauncher } from "../e2e/support/webKitDriver";
import { ORDERS, seedFollowing } from "../e2e/support/followingOrders";
import { median } from "./startup/figures";

const RUNS = Number(process.env.VARNIK_BENCH_RUNS ?? 5);
const TICKS = 10;
const BACKEND_LOG = path.join(LOGS_DIR, "bench-orders-backend.log");

/** The demo backend's own durations of the list requests logged since `from` lines. */
function backendListMs(from: number): { lines: number; slowest: number } {
  const lines = readFileSync(BACKEND_LOG, "utf8").split("\n");
  const durations = lines
    .slice(from)
    .map((line) => /^GET \/api\/v1\/orders 200 ([\d.]+)ms/.exec(line))
    .filter((match) => match !== null)
    .map((match) => Number(match[1]));
  return { lines: lines.length - 1, slowest: Math.max(0, ...durations) };
}

/** Waits for a figure the page stores; a page busy drawing may refuse a question meanwhile. */
async function pageFlag(driver: WebDriver, name: string): Promise<void> {
  await driver.wait(async () => {
    try {
      return (await driver.executeScript(`return window.${name} !== undefined`)) === true;
    } catch {
      return false;
    }
  }, 120_000);
}

/** Notes in the page when each list answer comes back from the host, before the page sees it. */
async function watchAnswers(driver: WebDriver): Promise<void> {
  await driver.executeScript(`
    window.__answers = [];
    // Held here, so the page keeps meeting this same wrapped handler object.
    const handler = (window.__benchHandler = window.webkit.messageHandlers.varnik);
    const post = handler.postMessage.bind(handler);
    Object.defineProperty(handler, "postMessage", { configurable: true, value: (message) => {
      const reply = post(message);
      if (message.cmd === "api_call" && message.args.path === "/orders") {
        const sent = performance.now();
        reply.then(
          () => window.__answers.push({ tab: message.args.query.tab, sent, at: performance.now() }),
          () => undefined,
        );
      }
      return reply;
    } });`);
}

type ListRun = {
  answers: unknown[];
  answerMs: number;
  laidOutMs: number;
  paintedMs: number;
  drawn: number;
};

/**
 * Switches to 跟单中 and times, from the tab press: the list answer's arrival, the list in the
 * document and laid out, and the next frame painted.
 */
async function listRun(driver: WebDriver): Promise<ListRun> {
  await openTab(driver, "已完结");
  await driver.wait(
    async () =>
      (await driver.executeScript(
        `return document.querySelector(".order-cards")?.dataset.count !== String(arguments[0])`,
        ORDERS,
      )) === true,
    30_000,
  );
  await driver.executeScript(
    `window.__listRun = undefined;
    window.__answers = [];
    const want = String(arguments[0]);
    const tab = [...document.querySelectorAll('[role="tab"]')].find((t) => t.textContent === "跟单中");
    const start = performance.now();
    const observer = new MutationObserver(() => {
      if (document.querySelector(".order-cards")?.dataset.count !== want) return;
      observer.disconnect();
      document.body.offsetHeight;
      const laidOut = performance.now();
      requestAnimationFrame(() => setTimeout(() => {
        window.__listRun = {
          answers: window.__answers,
          answerMs: (window.__answers.find((a) => a.tab === "following")?.at ?? NaN) - start,
          laidOutMs: laidOut - start,
          paintedMs: performance.now() - start,
          drawn: document.querySelectorAll(".order-card").length,
        };
      }));
    });
    observer.observe(document.body, { subtree: true, childList: true, attributes: true });
    tab.click();`,
    ORDERS,
  );
  await pageFlag(driver, "__listRun");
  return (await driver.executeScript("return window.__listRun")) as ListRun;
}

/** The same list request through the host alone, without drawing anything; and its size. */
async function hostRun(driver: WebDriver, token: string): Promise<{ ms: number; chars: number }> {
  await driver.executeScript(
    `window.__hostRun = undefined;
     const start = performance.now();
     window.webkit.messageHandlers.varnik
       .postMessage({ cmd: "api_call", args: { method: "GET", path: "/orders",
         query: { tab: "following" }, body: null, token: arguments[0] } })
       .then((text) => (window.__hostRun = { ms: performance.now() - start, chars: text.length }),
             () => (window.__hostRun = { ms: -1, chars: 0 }));`,
    token,
  );
  await pageFlag(driver, "__hostRun");
  return (await driver.executeScript("return window.__hostRun")) as { ms: number; chars: number };
}

/** Wraps the page's interval timers so each tick's script work and layout are timed. */
async function tickCosts(driver: WebDriver): Promise<{ costs: number[]; countdowns: number }> {
  await driver.executeScript(`
    window.__tickCosts = [];
    const original = window.setInterval;
    window.setInterval = (callback, ms, ...rest) => original((...args) => {
      const start = performance.now();
      callback(...args);
      // React flushes any updates a tick causes in a microtask queued during the callback.
      queueMicrotask(() => queueMicrotask(() => {
        document.body.offsetHeight;
        window.__tickCosts.push(performance.now() - start);
      }));
    }, ms, ...rest);`);
  // The ticker starts its interval when the list mounts again.
  await listRun(driver);
  await driver.sleep((TICKS + 1) * 1000);
  return (await driver.executeScript(
    `return { costs: window.__tickCosts, countdowns: document.querySelectorAll(".countdown").length }`,
  )) as { costs: number[]; countdowns: number };
}

function spread(values: number[]): string {
  return `median ${median(values).toFixed(1)} ms (${Math.min(...values).toFixed(1)}–${Math.max(...values).toFixed(1)})`;
}

async function main(): Promise<void> {
  const folder = mkdtempSync(path.join(tmpdir(), "varnik-bench-orders-"));
  const db = path.join(folder, "demo.sqlite");
  const backend = await startDemoBackend("bench-orders", db);
  seedFollowing(db);
  const launcher = await startAppLauncher("bench-orders");
  const driver = await launcher.launch();
  try {
    await driver.manage().setTimeouts({ script: 120_000 });
    await signInToShell(driver, STAFF, "2468", true);
    await waitFor(driver, By.css(".order-card"));
    const token = await plainToken(driver);
    await watchAnswers(driver);
    const runs: ListRun[] = [];
    const backendMs: number[] = [];
    const hosts: number[] = [];
    let answerChars = 0;
    for (let run = 0; run < RUNS; run += 1) {
      const before = backendListMs(0).lines;
      runs.push(await listRun(driver));
      if (process.env.VARNIK_BENCH_DEBUG) console.log(runs[runs.length - 1]);
      await new Promise((resolve) => setTimeout(resolve, 200));
      backendMs.push(backendListMs(before).slowest);
      const host = await hostRun(driver, token);
      hosts.push(host.ms);
      answerChars = host.chars;
    }
    const ticks = await tickCosts(driver);
    await screenshot(driver, "bench-orders-top");
    // Far down the list the cards there are drawn, and nothing else.
    await driver.executeScript(`document.querySelector(".orders-list-column").scrollTop = 120000;`);
    await driver.sleep(500);
    await screenshot(driver, "bench-orders-scrolled");
    const total = runs.map((r) => r.paintedMs);
    const answer = runs.map((r) => r.answerMs);
    const page = runs.map((r) => r.laidOutMs - r.answerMs);
    console.log(
      `orders list, ${ORDERS} following orders (answer ${(answerChars / 1e6).toFixed(2)} M characters of JSON), ${RUNS} runs`,
    );
    console.log(`  request to painted list:        ${spread(total)}`);
    console.log(`  request to answer in the page:  ${spread(answer)}`);
    console.log(`    of which the backend itself:  ${spread(backendMs)}`);
    console.log(`    api_call alone, nothing drawn: ${spread(hosts)}`);
    console.log(
      `  host share (answer / total):   ${((median(answer) / median(total)) * 100).toFixed(0)}%`,
    );
    console.log(`  page script and layout (answer to laid-out list): ${spread(page)}`);
    console.log(`  cards drawn: ${runs[runs.length - 1].drawn} of ${ORDERS}`);
    console.log(
      `  one countdown tick (${ticks.countdowns} countdowns): ${spread(ticks.costs)} over ${ticks.costs.length} ticks`,
    );
  } catch (error) {
    console.error("benchmark stopped:", error);
    const state = await driver
      .executeScript(
        `return { cards: document.querySelectorAll(".order-card").length,
                  banners: [...document.querySelectorAll(".banner")].map((b) => b.textContent) }`,
      )
      .catch(() => "page not answering");
    console.error("page at the stop:", state);
    await screenshot(driver, "bench-orders-stopped").catch(() => undefined);
  } finally {
    await quitQuietly(driver);
    await launcher.stop();
    await backend.stop();
    rmSync(folder, { recursive: true, force: true });
  }
}

void main();
