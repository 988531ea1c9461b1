// PSS as if the app ran alone: pages the app's processes share with one
// another are divided among them, but pages they share with unrelated
// programs (another WebKit app, another engineer's test run) are counted
// whole, so the figure does not move with what else runs on the machine.
// Needs root for the page frame numbers in /proc/<pid>/pagemap.
import { closeSync, openSync, readFileSync, readSync } from "node:fs";

const PAGE_KB = 4;
const PRESENT = 1n << 63n;
const PFN_MASK = (1n << 55n) - 1n;

type Mapping = { start: bigint; end: bigint; sharedKb: number; privateKb: number };

function mappings(pid: number): Mapping[] {
  const result: Mapping[] = [];
  let current: Mapping | undefined;
  for (const line of readFileSync(`/proc/${pid}/smaps`, "utf8").split("\n")) {
    const range = /^([0-9a-f]+)-([0-9a-f]+) /.exec(line);
    if (range) {
      current = {
        start: BigInt(`0x${range[1]}`),
        end: BigInt(`0x${range[2]}`),
        sharedKb: 0,
        privateKb: 0,
      };
      result.push(current);
      continue;
    }
    const field = /^(Shared|Private)_(Clean|Dirty):\s+(\d+) kB/.exec(line);
    if (field && current) {
      if (field[1] === "Shared") current.sharedKb += Number(field[3]);
      else current.privateKb += Number(field[3]);
    }
  }
  return result;
}

/** Physical pages of `pid` that some other process maps too. */
function sharedFrames(pid: number, mapped: Mapping[], pageCounts: number): Set<bigint> {
  const frames = new Set<bigint>();
  const pagemap = openSync(`/proc/${pid}/pagemap`, "r");
  const count = Buffer.alloc(8);
  try {
    for (const mapping of mapped) {
      if (mapping.sharedKb === 0) continue;
      const pages = Number((mapping.end - mapping.start) / 4096n);
      const entries = Buffer.alloc(pages * 8);
      readSync(pagemap, entries, 0, entries.length, Number((mapping.start / 4096n) * 8n));
      for (let i = 0; i < pages; i += 1) {
        const entry = entries.readBigUInt64LE(i * 8);
        if (!(entry & PRESENT)) continue;
        const frame = entry & PFN_MASK;
        readSync(pageCounts, count, 0, 8, Number(frame * 8n));
        if (count.readBigUInt64LE(0) > 1n) frames.add(frame);
      }
    }
  } finally {
    closeSync(pagemap);
  }
  return frames;
}

/** Kilobytes per process: its private pages plus its part of the pages shared inside the set. */
export function appSetPss(pids: number[]): Map<number, number> {
  const result = new Map<number, number>();
  const pageCounts = openSync("/proc/kpagecount", "r");
  try {
    const shared = new Map<number, Set<bigint>>();
    const holders = new Map<bigint, number>();
    for (const pid of pids) {
      try {
        const mapped = mappings(pid);
        const frames = sharedFrames(pid, mapped, pageCounts);
        shared.set(pid, frames);
        result.set(
          pid,
          mapped.reduce((sum, m) => sum + m.privateKb, 0),
        );
        for (const frame of frames) holders.set(frame, (holders.get(frame) ?? 0) + 1);
      } catch {
        // the process ended while being read
      }
    }
    for (const [pid, frames] of shared) {
      let part = 0;
      for (const frame of frames) part += PAGE_KB / (holders.get(frame) ?? 1);
      result.set(pid, (result.get(pid) ?? 0) + part);
    }
  } finally {
    closeSync(pageCounts);
  }
  return result;
}
