// The orders list with 2,000 following orders for one account, measured in the
// real web view. Prints figures; asserts nothing.
// Run: bash bench/orders-list.sh   (after a build; the demo port must be free)
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { By, type WebDriver } from "selenium-webdriver";
import { startDemoBackend } from "../e2e/support/demoBackend";
import { STAFF } from "../e2e/support/flows";
import { openTab, signInToShell } from "../e2e/support/ordersScreen";
import { plainToken } from "../e2e/support/pageHost";
import { screenshot, waitFor } from "../e2e/support/screen";
import { quitQuietly, startAppLauncher } from "../e2e/support/webKitDriver";
import { median } from "./startup/figures";

const ORDERS = 2_000;
const RUNS = Number(process.env.VARNIK_BENCH_RUNS ?? 5);
const TICKS = 10;
const STAFF_ID = 2;

/** Copies one following order until the account has ORDERS of them, each with a live deadline. */
function seedFollowing(db: string): void {
  const columns = execFileSync("sqlite3", [
    db,
    "SELECT group_concat(name) FROM pragma_table_info('orders') WHERE name NOT IN ('id','order_no','dial_token')",
  ])
    .toString()
    .trim();
  execFileSync("sqlite3", [
    db,
    `WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ${ORDERS})
     INSERT INTO orders (order_no, dial_token, ${columns})
     SELECT 'BENCH' || printf('%05d', n.i), 'bench-' || n.i, ${columns} FROM n,
       (SELECT * FROM orders WHERE owner_id = ${STAFF_ID} AND status = 'order_following'
          AND locked = 0 ORDER BY id LIMIT 1)
     WHERE n.i <= ${ORDERS} - (SELECT count(*) FROM orders WHERE owner_id = ${STAFF_ID}
          AND status = 'order_following' AND locked = 0);
     UPDATE orders SET deadline_at = unixepoch() + 3 * 3600, deadline_label = '跟进'
       WHERE owner_id = ${STAFF_ID} AND status = 'order_following';`,
  ]);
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

/** Switches to 跟单中 and times the request, the answer and the painted list in the page. */
async function listRun(driver: WebDriver): Promise<{ totalMs: number }> {
  await openTab(driver, "已完结");
  await driver.wait(
    async () => (await driver.findElements(By.css(".order-card"))).length < ORDERS,
    30_000,
  );
  await driver.executeScript(
    `window.__listRun = undefined;
    const want = arguments[0];
    const tab = [...document.querySelectorAll('[role="tab"]')].find((t) => t.textContent === "跟单中");
    const start = performance.now();
    const check = () => {
      if (document.querySelectorAll(".order-card").length >= want) {
        document.body.offsetHeight;
        requestAnimationFrame(() => (window.__listRun = { totalMs: performance.now() - start }));
      } else {
        requestAnimationFrame(check);
      }
    };
    tab.click();
    requestAnimationFrame(check);`,
    ORDERS,
  );
  await pageFlag(driver, "__listRun");
  return (await driver.executeScript("return window.__listRun")) as { totalMs: number };
}

/** The same list request through the host alone, without drawing anything. */
async function hostRun(driver: WebDriver, token: string): Promise<number> {
  await driver.executeScript(
    `window.__hostRun = undefined;
     const start = performance.now();
     window.webkit.messageHandlers.varnik
       .postMessage({ cmd: "api_call", args: { method: "GET", path: "/orders",
         query: { tab: "following" }, body: null, token: arguments[0] } })
       .then(() => (window.__hostRun = performance.now() - start), () => (window.__hostRun = -1));`,
    token,
  );
  await pageFlag(driver, "__hostRun");
  return (await driver.executeScript("return window.__hostRun")) as number;
}

/** Wraps the page's interval timers so each tick's script work and layout are timed. */
async function tickCosts(driver: WebDriver): Promise<number[]> {
  await driver.executeScript(`
    window.__tickCosts = [];
    const original = window.setInterval;
    window.setInterval = (callback, ms, ...rest) => original((...args) => {
      const start = performance.now();
      callback(...args);
      // React flushes the clock's updates in a microtask queued during the callback.
      queueMicrotask(() => queueMicrotask(() => {
        document.body.offsetHeight;
        window.__tickCosts.push(performance.now() - start);
      }));
    }, ms, ...rest);`);
  // The ticker starts its interval when the list mounts again.
  await listRun(driver);
  await driver.sleep((TICKS + 1) * 1000);
  return (await driver.executeScript("return window.__tickCosts")) as number[];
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
    const totals: number[] = [];
    const hosts: number[] = [];
    for (let run = 0; run < RUNS; run += 1) {
      totals.push((await listRun(driver)).totalMs);
      hosts.push(await hostRun(driver, token));
    }
    const ticks = await tickCosts(driver);
    const total = median(totals);
    const host = median(hosts);
    console.log(`orders list, ${ORDERS} following orders, median of ${RUNS} runs`);
    console.log(`  request to painted list: ${total.toFixed(1)} ms`);
    console.log(
      `  host share (api_call alone): ${host.toFixed(1)} ms (${((host / total) * 100).toFixed(0)}%)`,
    );
    console.log(`  script and layout: ${(total - host).toFixed(1)} ms`);
    console.log(
      `  one countdown tick: median ${median(ticks).toFixed(2)} ms, max ${Math.max(...ticks).toFixed(2)} ms over ${ticks.length} ticks`,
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
