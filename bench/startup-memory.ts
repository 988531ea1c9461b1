// Start-up time and memory of the desktop host beside a minimal WebKit window
// (the floor), started alternately in the same run; first paint is read off
// the window's pixels. Prints figures; asserts nothing.
// Run: bash bench/startup-memory.sh   (after the build)
// VARNIK_BENCH_BEFORE=<earlier varnik-desktop>[:<another>...] adds those builds to the rotation.
// VARNIK_BENCH_PAGE_PROBE=1 adds, at each point of the shell's run, what the page holds
// (elements, listeners, timers, observers, Blob URLs made since sign-in).
import { spawnSync } from "node:child_process";
import { mkdirSync, mkdtempSync, rmSync, statSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { APP_BINARY, ROOT } from "../e2e/support/paths";
import { chromiumCommand, chromiumInstalled, serveUi } from "./startup/chromiumRuns";
import { mb, median, ratio } from "./startup/figures";
import { hostShellRun, type Checkpoint, type ShellRun } from "./startup/hostRuns";
import { KINDS } from "./startup/mappingKinds";
import { pageCountsLine } from "./startup/pageProbe";
import { ROLES, type Memory } from "./startup/processMemory";
import { MINIMAL_WINDOW, watchedRun, type WindowRun } from "./startup/windowRuns";

const RUNS = Number(process.env.VARNIK_BENCH_RUNS ?? 5);
const SHELL_RUNS = Number(process.env.VARNIK_BENCH_SHELL_RUNS ?? 2);
// Rounds through every rail page after which the shell's memory is taken again.
const USE_ROUNDS = (process.env.VARNIK_BENCH_USE_ROUNDS ?? "25,50,100").split(",").map(Number);
// VARNIK_BENCH_FLOORS=0 compares builds of the host alone (quicker A/B runs).
const WITH_FLOORS = process.env.VARNIK_BENCH_FLOORS !== "0";
// Long enough for the web process to finish loading and settle.
const IDLE_MS = 5_000;
const UI_DIR = process.env.VARNIK_BENCH_UI ?? path.join(ROOT, "build/ui");
const FIRST_PAINT = "first paint (screen on the window)";

type Contender = {
  label: string;
  kind: "floor" | "host" | "chromium";
  command: string[];
  ready: string;
  beforeStart?: (folder: string, milestoneFile: string) => void;
  runs: WindowRun[];
};

const thisHost: Contender = {
  label: "host",
  kind: "host",
  command: [APP_BINARY],
  ready: "first_paint_reported",
  runs: [],
};
// The floor as the engine sets it up by default, and on the host's path for a machine without GPU.
const contenders: Contender[] = WITH_FLOORS
  ? [
      {
        label: "minimal window",
        kind: "floor",
        command: [MINIMAL_WINDOW],
        ready: "document_loaded",
        runs: [],
      },
      thisHost,
      {
        label: "minimal window, software drawing",
        kind: "floor",
        command: [MINIMAL_WINDOW, "--software"],
        ready: "document_loaded",
        runs: [],
      },
    ]
  : [thisHost];
for (const program of (process.env.VARNIK_BENCH_BEFORE ?? "").split(":").filter(Boolean)) {
  contenders.push({
    label: `earlier host ${program}`,
    kind: "host",
    command: [path.resolve(program)],
    ready: "first_paint_reported",
    runs: [],
  });
}
const uiServer = WITH_FLOORS && chromiumInstalled() ? await serveUi(UI_DIR) : undefined;
if (uiServer) {
  const profile = path.join(tmpdir(), `varnik-bench-chromium-${process.pid}`);
  contenders.push({
    label: "Chromium app mode, same UI build",
    kind: "chromium",
    command: chromiumCommand(uiServer.url, profile),
    ready: "first_paint_reported",
    beforeStart: (_folder, milestoneFile) => {
      rmSync(profile, { recursive: true, force: true });
      mkdirSync(profile);
      uiServer.reportTo(milestoneFile);
    },
    runs: [],
  });
} else if (WITH_FLOORS) {
  console.log("Chromium baseline skipped: not installed (apt-get install -y chromium)");
}

function memoryLines(memories: Memory[]): string[] {
  const m = (pick: (memory: Memory) => number) => mb(median(memories.map(pick)));
  const lines = [
    `summed: PSS as if alone ${m((x) => x.alonePssKb)}; PSS ${m((x) => x.pssKb)} (private ${m((x) => x.privateKb)}), RSS ${m((x) => x.rssKb)}, ${memories[0].processes} processes`,
  ];
  for (const role of ROLES) {
    if (memories.every((memory) => memory.byRole[role].rssKb === 0)) continue;
    lines.push(
      `  ${role.padEnd(14)} alone ${m((x) => x.byRole[role].alonePssKb).padStart(9)}, PSS ${m((x) => x.byRole[role].pssKb).padStart(9)}, private ${m((x) => x.byRole[role].privateKb).padStart(9)}, shared share ${mb(median(memories.map((x) => x.byRole[role].pssKb - x.byRole[role].privateKb))).padStart(9)}`,
    );
  }
  return lines;
}

function checkpointLines(checkpoints: Checkpoint[]): string[] {
  const web = KINDS.map(
    (kind) => `${kind} ${mb(median(checkpoints.map((c) => c.web[kind])))}`,
  ).join(", ");
  const lines = [
    ...memoryLines(checkpoints.map((c) => c.memory)),
    `  web process private by mapping: ${web}`,
  ];
  for (const page of checkpoints.flatMap((c) => (c.page ? [c.page] : []))) {
    lines.push(`  ${pageCountsLine(page)}`);
  }
  return lines;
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

// Alternating order spreads the machine's other load over every contender.
for (let round = 0; round < RUNS; round += 1) {
  const order = round % 2 ? [...contenders].reverse() : contenders;
  for (const contender of order) {
    contender.runs.push(
      await watchedRun(contender.command, contender.ready, IDLE_MS, {}, contender.beforeStart),
    );
  }
}

const firstPaint = (c: Contender) => median(c.runs.map((r) => r.milestones[FIRST_PAINT]));
for (const contender of RUNS > 0 ? contenders : []) {
  console.log(`${contender.label}, ${RUNS} starts (medians, ms from process start)`);
  const names = new Set(contender.runs.flatMap((r) => Object.keys(r.milestones)));
  const rows = [...names]
    .map((name) => [name, median(contender.runs.map((r) => r.milestones[name] ?? NaN))] as const)
    .sort((a, b) => a[1] - b[1]);
  for (const [name, ms] of rows) console.log(`  ${name.padEnd(36)} ${ms.toFixed(0).padStart(6)}`);
  console.log(
    `  first paint per run: ${contender.runs.map((r) => r.milestones[FIRST_PAINT].toFixed(0)).join(", ")}`,
  );
  console.log("  idle on the login screen:");
  for (const line of memoryLines(contender.runs.map((r) => r.memory))) console.log(`    ${line}`);
}
const floors = contenders.filter((c) => c.kind !== "host");
const hosts = contenders.filter((c) => c.kind === "host");
for (const host of RUNS > 0 ? hosts : []) {
  for (const floor of floors) {
    const pss = (c: Contender, pick: (m: Memory) => number) =>
      median(c.runs.map((r) => pick(r.memory)));
    console.log(
      `${host.label} / ${floor.label}: first paint ${ratio(firstPaint(host), firstPaint(floor))}, PSS ${ratio(
        pss(host, (m) => m.pssKb),
        pss(floor, (m) => m.pssKb),
      )}, PSS as if alone ${ratio(
        pss(host, (m) => m.alonePssKb),
        pss(floor, (m) => m.alonePssKb),
      )}`,
    );
  }
}

const shell: ShellRun[] = [];
for (let i = 0; i < SHELL_RUNS; i += 1) shell.push(await hostShellRun(IDLE_MS, USE_ROUNDS));
if (SHELL_RUNS > 0) {
  console.log(`host in the shell, ${SHELL_RUNS} sign-ins (medians)`);
  console.log("  idle after sign-in:");
  for (const line of checkpointLines(shell.map((s) => s.signedIn))) console.log(`    ${line}`);
  const cpu = (pick: (s: ShellRun) => number) => `${median(shell.map(pick)).toFixed(1)} %`;
  console.log(
    `  CPU of one core, idle in the shell ${cpu((s) => s.idleCpuPercent)}, locked ${cpu((s) => s.lockedCpuPercent)}`,
  );
  for (const rounds of USE_ROUNDS) {
    console.log(`  idle after ${rounds} rounds through every rail page:`);
    for (const line of checkpointLines(shell.map((s) => s.afterRounds.get(rounds)!)))
      console.log(`    ${line}`);
  }
}

const stripped = strippedSize(APP_BINARY);
console.log(
  `executable: ${mb(statSync(APP_BINARY).size / 1024)}${stripped ? `, ${mb(stripped / 1024)} stripped` : ""}`,
);

uiServer?.close();
