// The way of one big backend answer to the page, step by step, in the real
// app: the 2,000-order list from the tab press to the painted list, and
// answers of 1, 4 and 16 MiB from the call to the parsed object in the page.
// The host writes when each answer passes each of its stages (benchmark
// mode); the page notes its own. Prints figures; asserts nothing.
// Run: bash bench/answer-path.sh   (after a build; the demo port must be free)
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { By, type WebDriver } from "selenium-webdriver";
import { startDemoBackend } from "../e2e/support/demoBackend";
import { STAFF } from "../e2e/support/flows";
import { openTab, signInToShell } from "../e2e/support/ordersScreen";
import { plainToken } from "../e2e/support/pageHost";
import { LOGS_DIR } from "../e2e/support/paths";
import { waitFor } from "../e2e/support/screen";
import { quitQuietly, startAppLauncher } from "../e2e/support/webKitDriver";
import { ORDERS, seedFollowing } from "../e2e/support/followingOrders";
import { median } from "./startup/figures";

const RUNS = Number(process.env.VARNIK_BENCH_RUNS ?? 5);
// Sizes on the wire; the sealed envelope's base64 makes it a third larger than
// the JSON, and 16 MiB is the most the host reads of one answer.
const SIZES_MIB = [1, 4, 16];
const jsonBytes = (mib: number) => Math.floor(mib * 1024 * 1024 * 0.74);
const BACKEND_LOG = path.join(LOGS_DIR, "bench-path-backend.log");
const HOST_STAGES = [
  "host_called",
  "received",
  "opened_checked",
  "main_thread",
  "handed_to_engine",
];

/** Wall-clock milliseconds of each step of one answer, page and host on one clock. */
type Steps = Record<string, number>;

/** The host's stages of the latest answer of at least `bytes` since `from` lines of the trace. */
function hostStages(trace: string, from: number, bytes: number): Steps {
  const steps: Steps = {};
  // Other calls (badges, polls) interleave: the big answer's call is the last one before it arrived.
  let called = NaN;
  for (const line of readFileSync(trace, "utf8").split("\n").slice(from)) {
    const [stage, at, size] = line.split(" ");
    if (stage === "host_called") called = Number(at);
    else if (HOST_STAGES.includes(stage) && Number(size) >= bytes) {
      if (stage === "received") steps.host_called = called;
      steps[stage] = Number(at);
    }
  }
  return steps;
}

const lineCount = (file: string) => readFileSync(file, "utf8").split("\n").length - 1;

/** The backend's own duration of its latest request to `apiPath`. */
function backendMs(apiPath: string): number {
  const durations = readFileSync(BACKEND_LOG, "utf8")
    .split("\n")
    .map((line) => new RegExp(`^GET ${apiPath} 200 ([\\d.]+)ms`).exec(line))
    .filter((match) => match !== null)
    .map((match) => Number(match[1]));
  return durations[durations.length - 1] ?? NaN;
}

/** Waits for a figure the page stores; a page busy drawing may refuse a question meanwhile. */
async function pageValue<T>(driver: WebDriver, name: string): Promise<T> {
  await driver.wait(async () => {
    try {
      return (await driver.executeScript(`return window.${name} !== undefined`)) === true;
    } catch {
      return false;
    }
  }, 120_000);
  return (await driver.executeScript(`return window.${name}`)) as T;
}

/** Notes in the page when the list answer's text reaches the page, before the page parses it. */
async function watchListAnswers(driver: WebDriver): Promise<void> {
  await driver.executeScript(`
    const handler = (window.__benchHandler = window.webkit.messageHandlers.varnik);
    const post = handler.postMessage.bind(handler);
    Object.defineProperty(handler, "postMessage", { configurable: true, value: (message) => {
      const reply = post(message);
      if (message.cmd === "api_call" && message.args.path === "/orders") {
        reply.then(() => (window.__listArrived = performance.timeOrigin + performance.now()),
                   () => undefined);
      }
      return reply;
    } });`);
}

/** From the press on 跟单中: the answer's arrival, the laid-out list and the next painted frame. */
async function listSteps(driver: WebDriver): Promise<Steps> {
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
    `window.__listSteps = undefined;
    window.__listArrived = undefined;
    const want = String(arguments[0]);
    const wall = () => performance.timeOrigin + performance.now();
    const tab = [...document.querySelectorAll('[role="tab"]')].find((t) => t.textContent === "跟单中");
    const observer = new MutationObserver(() => {
      if (document.querySelector(".order-cards")?.dataset.count !== want) return;
      observer.disconnect();
      document.body.offsetHeight;
      const laidOut = wall();
      requestAnimationFrame(() => setTimeout(() => {
        window.__listSteps = { start, arrived: window.__listArrived, laid_out: laidOut, painted: wall() };
      }));
    });
    observer.observe(document.body, { subtree: true, childList: true, attributes: true });
    const start = wall();
    tab.click();`,
    ORDERS,
  );
  return pageValue<Steps>(driver, "__listSteps");
}

/** One sized answer through api_call: its text's arrival and the parsed object in the page. */
async function sizedSteps(driver: WebDriver, token: string, bytes: number): Promise<Steps> {
  await driver.executeScript(
    `window.__sizedSteps = undefined;
    const wall = () => performance.timeOrigin + performance.now();
    const start = wall();
    window.webkit.messageHandlers.varnik
      .postMessage({ cmd: "api_call", args: { method: "GET", path: "/bench/answer",
        query: { bytes: String(arguments[1]) }, body: null, token: arguments[0] } })
      .then(async (text) => {
        const arrived = wall();
        // As the page's bridge reads a packed answer.
        const unpack = async () => {
          const binary = atob(text.slice(1));
          const bytes = new Uint8Array(binary.length);
          for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
          const json = new Response(bytes).body.pipeThrough(new DecompressionStream("deflate-raw"));
          return new Response(json).json();
        };
        const parsed = text.startsWith("~") ? await unpack() : JSON.parse(text);
        const items = parsed.items.length;
        window.__sizedSteps = { start, arrived, parsed: wall(), items };
      }, (error) => (window.__sizedSteps = { error: String(error) }));`,
    token,
    bytes,
  );
  return pageValue<Steps>(driver, "__sizedSteps");
}

type Row = [label: string, from: string, to: string];

const HOST_ROWS: Row[] = [
  ["page to host", "start", "host_called"],
  ["host call to last byte received", "host_called", "received"],
  ["open and check", "received", "opened_checked"],
  ["to the main thread", "opened_checked", "main_thread"],
  ["hand to the engine", "main_thread", "handed_to_engine"],
  ["engine to the page's promise", "handed_to_engine", "arrived"],
];

/** Prints each step's median and its share of the whole, then the goal figures. */
function printSteps(
  title: string,
  runs: Steps[],
  rows: Row[],
  [object, end]: [string, string],
  backend: number[],
) {
  const span = (run: Steps, from: string, to: string) => run[to] - run[from];
  const total = median(runs.map((run) => span(run, "start", end)));
  console.log(`${title}, ${runs.length} runs (median ms, share of the whole)`);
  for (const [label, from, to] of rows) {
    const ms = median(runs.map((run) => span(run, from, to)));
    console.log(
      `  ${label.padEnd(40)} ${ms.toFixed(1).padStart(8)}  ${((ms / total) * 100).toFixed(1).padStart(5)}%`,
    );
  }
  const own = median(backend);
  console.log(
    `    of which the backend's own work ${own.toFixed(1).padStart(13)}  ${((own / total) * 100).toFixed(1).padStart(5)}%`,
  );
  console.log(`  ${"whole".padEnd(40)} ${total.toFixed(1).padStart(8)}`);
  const after = median(runs.map((run) => span(run, "received", object)));
  console.log(
    `  last byte received to the answer in the page: ${after.toFixed(1)} ms, ${((after / total) * 100).toFixed(1)}% (goal ≤ 5%)`,
  );
  console.log(
    `  whole minus the backend's own work: ${(total - own).toFixed(1)} ms (goal ≤ 100 ms)`,
  );
}

async function main(): Promise<void> {
  const folder = mkdtempSync(path.join(tmpdir(), "varnik-bench-path-"));
  const db = path.join(folder, "demo.sqlite");
  const trace = path.join(folder, "answer-trace.txt");
  process.env.VARNIK_ANSWER_TRACE_FILE = trace;
  const backend = await startDemoBackend("bench-path", db);
  seedFollowing(db);
  const launcher = await startAppLauncher("bench-path");
  const driver = await launcher.launch();
  try {
    await driver.manage().setTimeouts({ script: 120_000 });
    await signInToShell(driver, STAFF, "2468", true);
    await waitFor(driver, By.css(".order-card"));
    const token = await plainToken(driver);
    await watchListAnswers(driver);
    const lists: Steps[] = [];
    const listBackend: number[] = [];
    const sized = new Map<number, { runs: Steps[]; backend: number[] }>(
      SIZES_MIB.map((mib) => [mib, { runs: [], backend: [] }]),
    );
    // Rounds interleave the cases, so a busy moment of the machine spreads over all of them.
    for (let run = 0; run < RUNS; run += 1) {
      const from = lineCount(trace);
      const page = await listSteps(driver);
      lists.push({ ...hostStages(trace, from, 1e6), ...page });
      listBackend.push(backendMs("/api/v1/orders"));
      for (const mib of SIZES_MIB) {
        const start = lineCount(trace);
        const steps = await sizedSteps(driver, token, jsonBytes(mib));
        const entry = sized.get(mib)!;
        entry.runs.push({ ...hostStages(trace, start, jsonBytes(mib) * 0.9), ...steps });
        entry.backend.push(backendMs("/api/v1/bench/answer"));
      }
    }
    if (process.env.VARNIK_BENCH_DEBUG) console.log(JSON.stringify({ lists, sized: [...sized] }));
    printSteps(
      `orders list, ${ORDERS} following orders, tab press to painted list`,
      lists,
      [
        ...HOST_ROWS,
        ["page parse, script and layout", "arrived", "laid_out"],
        ["to the painted frame", "laid_out", "painted"],
      ],
      ["arrived", "painted"],
      listBackend,
    );
    for (const [mib, { runs, backend: own }] of sized) {
      printSteps(
        `answer of ${mib} MiB on the wire, call to parsed object`,
        runs,
        [...HOST_ROWS, ["parse in the page", "arrived", "parsed"]],
        ["parsed", "parsed"],
        own,
      );
    }
  } catch (error) {
    console.error("benchmark stopped:", error);
  } finally {
    await quitQuietly(driver);
    await launcher.stop();
    await backend.stop();
    rmSync(folder, { recursive: true, force: true });
  }
}

void main();
