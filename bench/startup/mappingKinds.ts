// A process's private memory by the kind of mapping that holds it, from
// /proc/<pid>/smaps: the main malloc arena, other anonymous memory (the
// engine's own allocator, its script heap, other threads' arenas), the
// compilers' executable code, and pages of libraries and fonts.
import { readFileSync } from "node:fs";

export const KINDS = ["malloc heap", "anonymous", "executable", "files"] as const;
export type Kind = (typeof KINDS)[number];
export type ByKind = Record<Kind, number>;

function kindOf(name: string, permissions: string): Kind {
  if (name === "[heap]") return "malloc heap";
  if (name.startsWith("/")) return "files";
  return permissions.includes("x") ? "executable" : "anonymous";
}

/** Private kilobytes by kind. */
export function privateByKind(pid: number): ByKind {
  const kb = Object.fromEntries(KINDS.map((kind) => [kind, 0])) as ByKind;
  let current: Kind | undefined;
  for (const line of readFileSync(`/proc/${pid}/smaps`, "utf8").split("\n")) {
    const mapping = /^[0-9a-f]+-[0-9a-f]+ (\S+) \S+ \S+ \S+\s*(.*)$/.exec(line);
    if (mapping) {
      current = kindOf(mapping[2].trim(), mapping[1]);
      continue;
    }
    const field = /^Private_(?:Clean|Dirty):\s+(\d+) kB/.exec(line);
    if (field && current) kb[current] += Number(field[1]);
  }
  return kb;
}
