// Resident (RSS) and proportional (PSS) memory of a process and all its
// descendants, from /proc/<pid>/smaps_rollup, summed and by role.
import { existsSync, readFileSync, readdirSync } from "node:fs";
import { appSetPss } from "./appSetMemory";

export type Role = "host" | "web" | "network" | "accessibility" | "other";
export const ROLES: Role[] = ["host", "web", "network", "accessibility", "other"];

/**
 * PSS split into what is the process's own (private) and its share of pages used with others;
 * `alonePssKb` divides shared pages only among the app's own processes (see appSetMemory.ts).
 */
export type Figures = { rssKb: number; pssKb: number; privateKb: number; alonePssKb: number };
export type Memory = Figures & { processes: number; byRole: Record<Role, Figures> };

function statFields(pid: number): { name: string; parent: number } | undefined {
  try {
    const stat = readFileSync(`/proc/${pid}/stat`, "utf8");
    const name = stat.slice(stat.indexOf("(") + 1, stat.lastIndexOf(")"));
    return { name, parent: Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]) };
  } catch {
    return undefined;
  }
}

function allProcesses(): Map<number, { name: string; parent: number }> {
  const processes = new Map<number, { name: string; parent: number }>();
  for (const name of readdirSync("/proc")) {
    if (!/^\d+$/.test(name)) continue;
    const fields = statFields(Number(name));
    if (fields) processes.set(Number(name), fields);
  }
  return processes;
}

function descendantsIn(processes: Map<number, { parent: number }>, roots: number[]): number[] {
  const tree = new Set(roots);
  let grew = true;
  while (grew) {
    grew = false;
    for (const [pid, { parent }] of processes) {
      if (!tree.has(pid) && tree.has(parent)) {
        tree.add(pid);
        grew = true;
      }
    }
  }
  return [...tree];
}

export function descendantsAndSelf(root: number): number[] {
  return descendantsIn(allProcesses(), [root]);
}

function sessionBusOf(pid: number): string | undefined {
  try {
    const environment = readFileSync(`/proc/${pid}/environ`, "utf8").split("\0");
    return environment.find((entry) => entry.startsWith("DBUS_SESSION_BUS_ADDRESS="));
  } catch {
    return undefined;
  }
}

/**
 * The accessibility helpers an app's first start activates on this run's
 * D-Bus session: the bus launcher, its own bus and the registry. The session
 * bus detaches them, so they are found by the session they belong to.
 */
function accessibilityHelpers(processes: Map<number, { name: string; parent: number }>): number[] {
  const ours = `DBUS_SESSION_BUS_ADDRESS=${process.env.DBUS_SESSION_BUS_ADDRESS ?? ""}`;
  const helpers = [...processes]
    .filter(([pid, { name }]) => name.startsWith("at-spi") && sessionBusOf(pid) === ours)
    .map(([pid]) => pid);
  return descendantsIn(processes, helpers);
}

function roleOf(name: string, isRoot: boolean): Role {
  if (isRoot) return "host";
  if (name.startsWith("WebKitWebProces")) return "web";
  if (name.startsWith("WebKitNetworkPr")) return "network";
  return "other";
}

function rollup(pid: number): Omit<Figures, "alonePssKb"> | undefined {
  try {
    const text = readFileSync(`/proc/${pid}/smaps_rollup`, "utf8");
    const field = (name: string) =>
      Number(new RegExp(`^${name}:\\s+(\\d+) kB`, "m").exec(text)?.[1] ?? 0);
    return {
      rssKb: field("Rss"),
      pssKb: field("Pss"),
      privateKb: field("Private_Clean") + field("Private_Dirty"),
    };
  } catch {
    return undefined;
  }
}

const zero = (): Figures => ({ rssKb: 0, pssKb: 0, privateKb: 0, alonePssKb: 0 });

function add(into: Figures, figures: Figures): void {
  into.rssKb += figures.rssKb;
  into.pssKb += figures.pssKb;
  into.privateKb += figures.privateKb;
  into.alonePssKb += figures.alonePssKb;
}

/** The app's tree and the accessibility helpers it brought up, by role. */
export function treeMemory(root: number): Memory {
  const processes = allProcesses();
  const byRole = Object.fromEntries(ROLES.map((role) => [role, zero()])) as Record<Role, Figures>;
  const total = { ...zero(), processes: 0, byRole };
  const helpers = accessibilityHelpers(processes);
  const pids = [...new Set([...descendantsIn(processes, [root]), ...helpers])];
  const alone = appSetPss(pids);
  for (const pid of pids) {
    const rolled = rollup(pid);
    if (!rolled) continue;
    const figures = { ...rolled, alonePssKb: alone.get(pid) ?? rolled.pssKb };
    const role = helpers.includes(pid)
      ? "accessibility"
      : roleOf(processes.get(pid)?.name ?? "", pid === root);
    add(byRole[role], figures);
    add(total, figures);
    total.processes += 1;
  }
  return total;
}

/** Waits until none of `pids` runs any more; children outlive their parent briefly. */
export async function allGone(pids: number[], timeoutMs = 10_000): Promise<void> {
  const deadline = Date.now() + timeoutMs;
  while (pids.some((pid) => existsSync(`/proc/${pid}`)) && Date.now() < deadline) {
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}
