// CPU time of a process tree, from /proc/<pid>/stat (user + system clock ticks).
import { readFileSync } from "node:fs";
import { sleep } from "./figures";
import { descendantsAndSelf } from "./processMemory";

const TICKS_PER_SECOND = 100;

function cpuTicks(pids: number[]): number {
  let ticks = 0;
  for (const pid of pids) {
    try {
      // After the command name come the state (field 3) … utime (14) and stime (15).
      const fields = readFileSync(`/proc/${pid}/stat`, "utf8").split(") ")[1].split(" ");
      ticks += Number(fields[11]) + Number(fields[12]);
    } catch {
      // the process ended meanwhile
    }
  }
  return ticks;
}

/** Share of one core the tree used over `ms`, in percent. */
export async function cpuPercent(root: number, ms: number): Promise<number> {
  const pids = descendantsAndSelf(root);
  const before = cpuTicks(pids);
  await sleep(ms);
  return ((cpuTicks(pids) - before) / TICKS_PER_SECOND / (ms / 1000)) * 100;
}
