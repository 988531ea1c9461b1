// Processes of the app on this machine, found by their executable.
import { spawn } from "node:child_process";
import { readdirSync, readlinkSync, realpathSync } from "node:fs";

/** Process ids whose executable is `binary`. */
export function processesOf(binary: string): number[] {
  const target = realpathSync(binary);
  return readdirSync("/proc")
    .filter((name) => /^\d+$/.test(name))
    .filter((pid) => {
      try {
        return readlinkSync(`/proc/${pid}/exe`) === target;
      } catch {
        return false;
      }
    })
    .map(Number);
}

export type Ending = { code: number | null; signal: NodeJS.Signals | null };

/** Runs a program to its end (or kills it after `timeoutMs`) and says how it ended. */
export function runToEnd(
  binary: string,
  env: NodeJS.ProcessEnv,
  timeoutMs: number,
  cwd?: string,
): Promise<Ending> {
  return new Promise((resolve, reject) => {
    const child = spawn(binary, [], { env, cwd, stdio: "ignore" });
    const timer = setTimeout(() => child.kill("SIGKILL"), timeoutMs);
    child.once("error", reject);
    child.once("exit", (code, signal) => {
      clearTimeout(timer);
      resolve({ code, signal });
    });
  });
}
