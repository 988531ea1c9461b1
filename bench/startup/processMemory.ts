// Summed resident (RSS) and proportional (PSS) memory of a process and all
// its descendants, from /proc/<pid>/smaps_rollup.
import { existsSync, readFileSync, readdirSync } from "node:fs";

export type Memory = { rssKb: number; pssKb: number; processes: number };

function parentOf(pid: number): number | undefined {
  try {
    const stat = readFileSync(`/proc/${pid}/stat`, "utf8");
    return Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]);
  } catch {
    return undefined;
  }
}

export function descendantsAndSelf(root: number): number[] {
  const parents = new Map<number, number>();
  for (const name of readdirSync("/proc")) {
    if (!/^\d+$/.test(name)) continue;
    const parent = parentOf(Number(name));
    if (parent !== undefined) parents.set(Number(name), parent);
  }
  const tree = new Set([root]);
  let grew = true;
  while (grew) {
    grew = false;
    for (const [pid, parent] of parents) {
      if (!tree.has(pid) && tree.has(parent)) {
        tree.add(pid);
        grew = true;
      }
    }
  }
  return [...tree];
}

function rollup(pid: number): { rss: number; pss: number } | undefined {
  try {
    const text = readFileSync(`/proc/${pid}/smaps_rollup`, "utf8");
    const field = (name: string) =>
      Number(new RegExp(`^${name}:\\s+(\\d+) kB`, "m").exec(text)?.[1] ?? 0);
    return { rss: field("Rss"), pss: field("Pss") };
  } catch {
    return undefined;
  }
}

export function treeMemory(root: number): Memory {
  let rssKb = 0;
  let pssKb = 0;
  let processes = 0;
  for (const pid of descendantsAndSelf(root)) {
    const figures = rollup(pid);
    if (!figures) continue;
    rssKb += figures.rss;
    pssKb += figures.pss;
    processes += 1;
  }
  return { rssKb, pssKb, processes };
}

/** Waits until none of `pids` runs any more; children outlive their parent briefly. */
export async function allGone(pids: number[], timeoutMs = 10_000): Promise<void> {
  const deadline = Date.now() + timeoutMs;
  while (pids.some((pid) => existsSync(`/proc/${pid}`)) && Date.now() < deadline) {
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}
