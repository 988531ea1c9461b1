// Start-up time and memory of the desktop host, beside the same UI build in
// Chromium's app mode as the baseline. Prints figures; asserts nothing.
// Run: bash bench/startup-memory.sh   (after bash scripts/build.sh)
import { spawnSync } from "node:child_process";
import { mkdtempSync, rmSync, statSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { APP_BINARY, ROOT } from "../e2e/support/paths";
import { chromiumLoginRun } from "./startup/chromiumRuns";
import { mb, median, ratio } from "./startup/figures";
import { hostLoginRun, hostShellRun, type LoginRun } from "./startup/hostRuns";
import type { Memory } from "./startup/processMemory";

const RUNS = Number(process.env.VARNIK_BENCH_RUNS ?? 5);
const SHELL_RUNS = Number(process.env.VARNIK_BENCH_SHELL_RUNS ?? 3);
// Long enough for the web process to finish loading and settle.
const IDLE_MS = 5_000;
const UI_DIR = process.env.VARNIK_BENCH_UI ?? path.join(ROOT, "build/ui");

type Summary = { firstPaintMs: number; rssKb: number; pssKb: number };

function summarise(runs: LoginRun[]): Summary {
  return {
    firstPaintMs: median(runs.map((r) => r.firstPaintMs)),
    rssKb: median(runs.map((r) => r.memory.rssKb)),
    pssKb: median(runs.map((r) => r.memory.pssKb)),
  };
}

function memoryLine(label: string, memory: Pick<Memory, "rssKb" | "pssKb">): string {
  return `${label}: RSS ${mb(memory.rssKb)}, PSS ${mb(memory.pssKb)}`;
}

async function repeat<T>(times: number, run: () => Promise<T>): Promise<T[]> {
  const results: T[] = [];
  for (let i = 0; i < times; i += 1) results.push(await run());
  return results;
}

function strippedSize(binary: string): number | undefined {
  const folder = mkdtempSync(path.join(tmpdir(), "varnik-bench-strip-"));
  const out = path.join(folder, "varnik-desktop");
  try {
    return spawnSync("strip", ["-o", out, binary]).status === 0 ? statSync(out).size : undefined;
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

function chromiumAvailable(): boolean {
  return spawnSync("chromium", ["--version"], { stdio: "ignore" }).status === 0;
}

const hostRuns = await repeat(RUNS, () => hostLoginRun(IDLE_MS));
const host = summarise(hostRuns);
const shell = await repeat(SHELL_RUNS, () => hostShellRun(IDLE_MS));
const shellMemory = {
  rssKb: median(shell.map((m) => m.rssKb)),
  pssKb: median(shell.map((m) => m.pssKb)),
};
const processes = hostRuns[0].memory.processes;

console.log(
  `host, ${RUNS} starts (medians; ${processes} processes: host and its web view processes)`,
);
console.log(
  `  first paint of the login screen: ${host.firstPaintMs.toFixed(0)} ms from process start`,
);
console.log(`  runs: ${hostRuns.map((r) => r.firstPaintMs.toFixed(0)).join(", ")} ms`);
console.log(`  ${memoryLine("idle on the login screen", host)}`);
console.log(`  ${memoryLine(`idle in the shell (${SHELL_RUNS} sign-ins)`, shellMemory)}`);
const size = statSync(APP_BINARY).size;
const stripped = strippedSize(APP_BINARY);
console.log(
  `  executable: ${mb(size / 1024)}${stripped ? `, ${mb(stripped / 1024)} stripped` : ""}`,
);

if (!chromiumAvailable()) {
  console.log("baseline skipped: Chromium is not installed (apt-get install -y chromium)");
} else {
  const chromiumRuns = await repeat(RUNS, () => chromiumLoginRun(UI_DIR, IDLE_MS));
  const chromium = summarise(chromiumRuns);
  const chromiumProcesses = chromiumRuns[0].memory.processes;
  console.log(
    `Chromium app mode, same UI build, ${RUNS} starts (medians; ${chromiumProcesses} processes)`,
  );
  console.log(
    `  first paint of the login screen: ${chromium.firstPaintMs.toFixed(0)} ms from spawn`,
  );
  console.log(`  ${memoryLine("idle on the login screen", chromium)}`);
  console.log("host / Chromium");
  console.log(`  first paint ${ratio(host.firstPaintMs, chromium.firstPaintMs)}`);
  console.log(
    `  RSS ${ratio(host.rssKb, chromium.rssKb)}, PSS ${ratio(host.pssKb, chromium.pssKb)}`,
  );
}
