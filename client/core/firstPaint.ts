// Start-up figures for benchmarks: only the host in automation or benchmark mode answers them.
import { callHost } from "./host";

export type StartUpMark = "script_evaluated" | "first_render";

const PREFIX = "varnik:";
let reported = false;

export function markStartUp(name: StartUpMark): void {
  performance.mark(PREFIX + name);
}

/** The page's marks from its time origin; the host moves them onto its clock by `timeOrigin`. */
function startUpMarks(): Record<string, number> {
  const marks: Record<string, number> = {};
  const script = performance
    .getEntriesByType("resource")
    .find((entry) => entry.name.endsWith(".js")) as PerformanceResourceTiming | undefined;
  if (script) marks.script_loaded = script.responseEnd;
  const [document] = performance.getEntriesByType("navigation") as PerformanceNavigationTiming[];
  if (document) {
    marks.document_received = document.responseEnd;
    marks.document_parsed = document.domInteractive;
  }
  for (const entry of performance.getEntriesByType("mark")) {
    if (entry.name.startsWith(PREFIX)) marks[entry.name.slice(PREFIX.length)] = entry.startTime;
  }
  return marks;
}

export function reportFirstPaint(): void {
  if (reported) return;
  reported = true;
  callHost("report_first_paint", {
    marks: startUpMarks(),
    timeOrigin: performance.timeOrigin,
  }).catch(() => undefined);
}
