// What a busy employee does many times a day, driven by real input events in the real app and
// timed in the page from the input event to the frame that shows its result, with the
// backend's and the host's shares split out from the host's trace marks; and the echo of
// each key typed into the order entry box. Prints figures; asserts nothing.
// Run: bash bench/interactions.sh   (after a build; the demo port must be free)
// VARNIK_BENCH_BEFORE=<earlier varnik-desktop>[:<another>...] runs those builds first, in turn;
// VARNIK_BENCH_ONLY=<part of a name> measures only those interactions (typing always);
// VARNIK_BENCH_DEBUG=1 prints each sample.
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { By, Key, type WebDriver } from "selenium-webdriver";
import { signInToShell } from "../e2e/support/addressBookFlows";
import { startDemoBackend } from "../e2e/support/demoBackend";
import { PIN, STAFF } from "../e2e/support/flows";
import { closeFollowingPopups, passLeadReturnWarning } from "../e2e/support/leadPoolFlows";
import { openTab } from "../e2e/support/ordersScreen";
import { APP_BINARY } from "../e2e/support/paths";
import { byText, screenshot, waitFor } from "../e2e/support/screen";
import { freshWorkbench, openModuleTile, openRailPage } from "../e2e/support/workbenchFlows";
import { quitQuietly, startAppLauncher } from "../e2e/support/webKitDriver";
import { readTrace, splitShares, type PageCall, type Shares } from "./interactionShares";
import { median } from "./startup/figures";

const RUNS = Number(process.env.VARNIK_BENCH_RUNS ?? 3);
const TYPED = "zhang 13800138000 shanghai to beijing 12t";
const RESULT_WAIT_MS = 30_000;

/** One input and the state of the screen it leads to. */
type Target = {
  label: string;
  /** Untimed steps before the input, such as typing the text an Enter then sends. */
  prepare?: (driver: WebDriver) => Promise<void>;
  /** The input itself, by real events. */
  act: (driver: WebDriver) => Promise<void>;
};

type Interaction = {
  name: string;
  /** Gets to the screen; returns the targets, visited in turn, each changing what shows. */
  enter: (driver: WebDriver) => Promise<Target[]>;
  /** A page function whose text names what the screen shows; no clock ticks in it. */
  signature: string;
};

const click = (locator: By) => async (driver: WebDriver) =>
  (await waitFor(driver, locator)).click();

const tabButton = (scope: string, label: string) =>
  By.xpath(`${scope}//button[@role="tab"][normalize-space(.)="${label}"]`);

/** The labels of the buttons a CSS selector finds, as shown. */
async function labels(driver: WebDriver, selector: string): Promise<string[]> {
  return (await driver.executeScript(
    `return [...document.querySelectorAll(arguments[0])].map((b) => b.textContent.trim());`,
    selector,
  )) as string[];
}

const ORDER_LIST = `() => [
  document.querySelector('.orders-tabs [aria-selected="true"]')?.textContent,
  document.querySelector('[aria-label="跟单筛选"] [aria-pressed="true"]')?.textContent,
  document.querySelector(".order-cards")?.dataset.count ?? document.querySelector(".orders-list-column .empty-text")?.textContent,
  document.querySelector(".orders-header-actions button")?.textContent,
].join("|")`;

const INTERACTIONS: Interaction[] = [
  {
    name: "orders: switch tab",
    signature: ORDER_LIST,
    async enter(driver) {
      await openRailPage(driver, "订单");
      await waitFor(driver, By.css(".orders-tabs"));
      return (await labels(driver, ".orders-tabs [role=tab]")).map((label) => ({
        label,
        act: click(tabButton('//div[@aria-label="订单分类"]', label)),
      }));
    },
  },
  {
    name: "orders: open an order",
    signature: `() => document.querySelector(".order-detail .detail-heading .muted")?.textContent.split(" · ")[0]`,
    async enter(driver) {
      await openTab(driver, "跟单中");
      const ids = (await driver.executeScript(
        `return [...document.querySelectorAll(".order-card[data-order-id]")].slice(0, 3).map((c) => c.dataset.orderId);`,
      )) as string[];
      return ids.map((id) => ({
        label: id,
        act: click(By.css(`.order-card[data-order-id="${id}"]`)),
      }));
    },
  },
  {
    name: "orders: search, Enter",
    signature: ORDER_LIST,
    async enter(driver) {
      await openTab(driver, "跟单中");
      const search = By.css('input[aria-label="搜索订单"]');
      return ["BZ0001", ""].map((text) => ({
        label: text || "(empty)",
        async prepare(d) {
          const field = await waitFor(d, search);
          await field.click();
          await d.actions().keyDown(Key.CONTROL).sendKeys("a").keyUp(Key.CONTROL).perform();
          await d.actions().sendKeys(Key.BACK_SPACE).perform();
          if (text) await field.sendKeys(text);
        },
        act: (d) => d.actions().sendKeys(Key.ENTER).perform(),
      }));
    },
  },
  {
    name: "orders: following sub-filter",
    signature: ORDER_LIST,
    async enter(driver) {
      await openTab(driver, "跟单中");
      return (await labels(driver, '[aria-label="跟单筛选"] button')).map((label) => ({
        label,
        act: click(byText('div[@aria-label="跟单筛选"]/button', label)),
      }));
    },
  },
  {
    name: "address book: open a contact",
    signature: `() => [
      document.querySelector('.contact-row[aria-pressed="true"] .contact-row-line')?.textContent,
      document.querySelector(".contact-card-name")?.textContent,
    ].join("|")`,
    async enter(driver) {
      await freshWorkbench(driver);
      await openModuleTile(driver, "通讯录");
      await waitFor(driver, By.css(".contact-row"));
      return [0, 1, 2].map((index) => ({
        label: `row ${index + 1}`,
        act: click(By.xpath(`(//button[contains(@class,"contact-row")])[${index + 1}]`)),
      }));
    },
  },
  {
    name: "lead pool: switch channel",
    signature: `() => [
      document.querySelector('.lead-channel-tabs [aria-selected="true"]')?.textContent,
      document.querySelectorAll(".lead-list .lead-row").length,
      document.querySelector(".lead-list .lead-row-name")?.textContent,
      document.querySelector(".lead-claim-line") ? "claim" : "",
    ].join("|")`,
    async enter(driver) {
      await freshWorkbench(driver);
      await openModuleTile(driver, "货主线索");
      await waitFor(driver, byText("h2", "货主线索"));
      return (await labels(driver, ".lead-channel-tabs [role=tab]")).map((label) => ({
        label,
        act: click(tabButton('//div[@aria-label="渠道"]', label)),
      }));
    },
  },
  {
    name: "messages: switch tab",
    signature: `() => [
      document.querySelector('.msg-tabs [aria-selected="true"]')?.textContent,
      document.querySelectorAll(".msg-list .msg-row-title").length,
      document.querySelector(".msg-list .msg-row-title")?.textContent,
      document.querySelector(".msg-list .empty-text")?.textContent,
    ].join("|")`,
    async enter(driver) {
      await openRailPage(driver, "消息");
      await waitFor(driver, By.css(".msg-tabs"));
      return ["通知", "公告", "通话"].map((label) => ({
        label,
        act: click(tabButton('//div[contains(@class,"msg-tabs")]', label)),
      }));
    },
  },
  {
    name: "workbench: open the page",
    signature: `() => !!document.querySelector(".wb-home") &&
      !!document.querySelector(".memo-card-text, .memo-card-empty") &&
      !!document.querySelector(".todo-row") &&
      [...document.querySelectorAll(".stat-tile-value")].every((v) => v.textContent !== "—")
      ? "ready" : ""`,
    async enter() {
      const toWorkbench = click(
        By.xpath('//nav[contains(@class,"side-rail")]//button[.//*[normalize-space(.)="工作台"]]'),
      );
      return [
        { page: "消息", shown: ".msg-tabs" },
        { page: "订单", shown: ".orders-tabs" },
      ].map(({ page, shown }) => ({
        label: `from ${page}`,
        async prepare(d) {
          await openRailPage(d, page);
          await waitFor(d, By.css(shown));
        },
        act: toWorkbench,
      }));
    },
  },
];

/** Notes each backend call the page makes and the first input event after each arming. */
const INSTRUMENT = `
  if (window.__bench) return;
  const wall = (t) => performance.timeOrigin + t;
  const bench = (window.__bench = { calls: [], input: NaN, pending: 0 });
  // Held here, so the page keeps meeting this same wrapped handler object.
  const handler = (window.__benchHandler = window.webkit.messageHandlers.varnik);
  const post = handler.postMessage.bind(handler);
  Object.defineProperty(handler, "postMessage", { configurable: true, value: (message) => {
    const reply = post(message);
    if (message.cmd === "api_call") {
      const call = { path: message.args.path, sent: wall(performance.now()) };
      bench.calls.push(call);
      bench.pending += 1;
      const settle = () => { call.arrived = wall(performance.now()); bench.pending -= 1; };
      reply.then(settle, settle);
    }
    return reply;
  } });
  // The event's own time stamp is when the input reached the page, before any handler ran.
  const eventTime = (event) =>
    wall(event.timeStamp > 0 && event.timeStamp <= performance.now() ? event.timeStamp : performance.now());
  const noteInput = (event) => { if (Number.isNaN(bench.input)) bench.input = eventTime(event); };
  window.addEventListener("mousedown", noteInput, true);
  window.addEventListener("keydown", noteInput, true);
  window.__benchEventTime = eventTime;`;

/** Waits for a figure the page stores; a page busy drawing may refuse a question meanwhile. */
async function pageValue<T>(driver: WebDriver, name: string, ms: number): Promise<T> {
  await driver.wait(async () => {
    try {
      return (await driver.executeScript(`return window.${name} !== undefined`)) === true;
    } catch {
      return false;
    }
  }, ms);
  return (await driver.executeScript(`return window.${name}`)) as T;
}

async function signatureNow(driver: WebDriver, signature: string): Promise<string> {
  return String(await driver.executeScript(`return (${signature})();`));
}

/** The screen has stopped changing: no call out and the same signature three polls running. */
async function settledSignature(driver: WebDriver, signature: string): Promise<string> {
  let last = "";
  let same = 0;
  await driver.wait(async () => {
    const now = await signatureNow(driver, signature);
    const idle = (await driver.executeScript("return window.__bench.pending === 0")) === true;
    same = idle && now === last ? same + 1 : 0;
    last = now;
    if (same < 3) await driver.sleep(150);
    return same >= 3;
  }, RESULT_WAIT_MS);
  return last;
}

type Result = {
  input: number;
  shown: number;
  laidOut: number;
  painted: number;
  /** Nodes the page inserted on the way to the result; an inserted subtree counts once. */
  added: number;
  calls: PageCall[];
};

/** Times one input until the signature reads `expected` and the frame after it was painted. */
async function timed(
  driver: WebDriver,
  signature: string,
  expected: string,
  act: () => Promise<void>,
): Promise<Result | undefined> {
  await driver.executeScript(
    `const signature = ${signature};
     const expected = arguments[0];
     const bench = window.__bench;
     const wall = () => performance.timeOrigin + performance.now();
     window.__result = undefined;
     bench.input = NaN;
     const from = bench.calls.length;
     let added = 0;
     const observer = (window.__benchObserver = new MutationObserver((records) => {
       for (const record of records) added += record.addedNodes.length;
       if (Number.isNaN(bench.input) || String(signature()) !== expected) return;
       observer.disconnect();
       const shown = wall();
       // Style and layout now, which the frame would do anyway, to tell them from painting.
       document.body.offsetHeight;
       const laidOut = wall();
       requestAnimationFrame(() => setTimeout(() => {
         window.__result = { input: bench.input, shown, laidOut, painted: wall(), added, calls: bench.calls.slice(from) };
       }));
     }));
     observer.observe(document.body, { subtree: true, childList: true, attributes: true, characterData: true });`,
    expected,
  );
  await act();
  try {
    return await pageValue<Result>(driver, "__result", RESULT_WAIT_MS);
  } catch {
    await driver.executeScript("window.__benchObserver.disconnect();");
    return undefined;
  }
}

type Figures = { name: string; runs: Shares[]; missed: number };

async function measure(driver: WebDriver, trace: string, interaction: Interaction) {
  const targets = await interaction.enter(driver);
  // A first round finds what each input leads to; the inputs follow each other in a circle, so
  // each one changes what the screen shows.
  const expected: string[] = [];
  for (const target of targets) {
    await target.prepare?.(driver);
    await target.act(driver);
    expected.push(await settledSignature(driver, interaction.signature));
  }
  const figures: Figures = { name: interaction.name, runs: [], missed: 0 };
  for (let run = 0; run < RUNS; run += 1) {
    for (const [index, target] of targets.entries()) {
      await target.prepare?.(driver);
      if ((await signatureNow(driver, interaction.signature)) === expected[index]) continue;
      const result = await timed(driver, interaction.signature, expected[index], () =>
        target.act(driver),
      );
      if (!result) {
        figures.missed += 1;
        console.error(`${interaction.name}, ${target.label}: the result did not show`);
        continue;
      }
      const marks = readTrace(readFileSync(trace, "utf8"));
      const shares = splitShares(result.input, result.shown, result.painted, result.calls, marks);
      figures.runs.push(shares);
      if (process.env.VARNIK_BENCH_DEBUG) {
        const step = (from: number, to: number) => (to - from).toFixed(1);
        console.error(
          `  ${target.label}: ${JSON.stringify(shares)}; layout ${step(result.shown, result.laidOut)}, then painted ${step(result.laidOut, result.painted)}; ${result.added} nodes added`,
        );
      }
      // The next input starts on a settled screen, as a person's would.
      await settledSignature(driver, interaction.signature);
    }
  }
  return figures;
}

/** Each key typed into the order entry box: from its keydown to the frame that shows it. */
async function typingEcho(driver: WebDriver): Promise<number[]> {
  await openRailPage(driver, "订单");
  const perKey: number[] = [];
  for (let run = 0; run < RUNS; run += 1) {
    await (await waitFor(driver, byText("button", "录入订单"))).click();
    await waitFor(driver, By.css(".order-entry-paste textarea"));
    await driver.executeScript(`
      const wall = () => performance.timeOrigin + performance.now();
      const keys = (window.__keys = []);
      let pressed = NaN;
      const down = (event) => (pressed = window.__benchEventTime(event));
      const shown = () => {
        const from = pressed;
        requestAnimationFrame(() => setTimeout(() => keys.push(wall() - from)));
      };
      window.addEventListener("keydown", down, true);
      window.addEventListener("input", shown);
      window.__stopTyping = () => {
        window.removeEventListener("keydown", down, true);
        window.removeEventListener("input", shown);
      };`);
    for (const [index, key] of [...TYPED].entries()) {
      await driver.actions().sendKeys(key).perform();
      await driver.wait(
        async () => (await driver.executeScript("return window.__keys.length")) === index + 1,
        RESULT_WAIT_MS,
      );
    }
    perKey.push(...((await driver.executeScript("return window.__keys")) as number[]));
    await driver.executeScript("window.__stopTyping();");
    await (await waitFor(driver, By.css('[aria-label="录入订单"] .dialog-close'))).click();
    await driver.wait(
      async () => (await driver.findElements(By.css(".order-entry"))).length === 0,
      RESULT_WAIT_MS,
    );
  }
  return perKey;
}

function p95(values: number[]): number {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.ceil(sorted.length * 0.95) - 1)];
}

const cell = (values: number[]) =>
  values.length === 0
    ? "—".padStart(15)
    : `${median(values).toFixed(1).padStart(7)} ${p95(values).toFixed(1).padStart(7)}`;

function printTable(program: string, all: Figures[], keys: number[]) {
  console.log(`\n${program}: ms from the input to the painted result (median p95)`);
  console.log(
    `  ${"interaction".padEnd(32)} ${"runs".padStart(4)}  ${"whole".padStart(15)} ${"backend".padStart(15)} ${"host".padStart(15)} ${"page".padStart(15)}`,
  );
  for (const { name, runs, missed } of all) {
    const share = (key: keyof Shares) => cell(runs.map((run) => run[key]));
    console.log(
      `  ${name.padEnd(32)} ${String(runs.length).padStart(4)}  ${share("whole")} ${share("backend")} ${share("host")} ${share("page")}${missed ? `  (${missed} missed)` : ""}`,
    );
  }
  console.log(
    `  ${"typing echo, per key".padEnd(32)} ${String(keys.length).padStart(4)}  ${cell(keys)}`,
  );
  const slowest = all.map(({ name, runs }) => ({ name, page: p95(runs.map((r) => r.page)) }));
  const over = slowest.filter(({ page }) => page > 100).map(({ name }) => name);
  console.log(
    `  goal: page share ≤ 100 ms at p95 (${over.length ? `missed by ${over.join(", ")}` : "met"}); typing ≤ 16 ms a key (p95 ${p95(keys).toFixed(1)} ms)`,
  );
}

async function runProgram(program: string, trace: string): Promise<void> {
  const launcher = await startAppLauncher("bench-interactions", program);
  const driver = await launcher.launch();
  try {
    await driver.manage().setTimeouts({ script: 120_000 });
    await signInToShell(driver, STAFF, PIN);
    await passLeadReturnWarning(driver, 2_000);
    await closeFollowingPopups(driver, 1_000);
    await driver.executeScript(INSTRUMENT);
    const all: Figures[] = [];
    const only = process.env.VARNIK_BENCH_ONLY ?? "";
    for (const interaction of INTERACTIONS.filter(({ name }) => name.includes(only))) {
      console.error(`measuring ${interaction.name}`);
      all.push(await measure(driver, trace, interaction));
    }
    printTable(program, all, await typingEcho(driver));
  } catch (error) {
    await screenshot(driver, "bench-interactions-stopped").catch(() => undefined);
    throw error;
  } finally {
    await quitQuietly(driver);
    await launcher.stop();
  }
}

async function main(): Promise<void> {
  const folder = mkdtempSync(path.join(tmpdir(), "varnik-bench-interactions-"));
  const trace = path.join(folder, "answer-trace.txt");
  process.env.VARNIK_ANSWER_TRACE_FILE = trace;
  const backend = await startDemoBackend("bench-interactions");
  try {
    await backend.hook("POST", "busy-employee", { username: STAFF.username });
    // The copied leads and notices would raise start-up popups again.
    await backend.hook("POST", "quiet-start", {});
    const before = (process.env.VARNIK_BENCH_BEFORE ?? "").split(":").filter(Boolean);
    for (const program of [...before, APP_BINARY]) await runProgram(program, trace);
  } catch (error) {
    console.error("benchmark stopped:", error);
  } finally {
    await backend.stop();
    rmSync(folder, { recursive: true, force: true });
  }
}

void main();
