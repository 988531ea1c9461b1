// Test double for the host bridge. Test files call vi.mock on the host module first
// (`vi.mock("<path to>/core/host")`), then describe the commands they need here.
import { vi } from "vitest";
import { callHost } from "../host";
import type { Session } from "../session";

export type CommandHandler = (args: Record<string, unknown>) => unknown;

const SEAL_PREFIX = "sealed:";

// Reversed so that a stored sealed token never contains the plain one.
function seal(plain: string): string {
  return `${SEAL_PREFIX}${[...plain].reverse().join("")}`;
}

const sealCommands: Record<string, CommandHandler> = {
  protect_secret: (args) => seal(String(args.plain)),
  unprotect_secret: (args) => {
    const sealed = String(args.sealed);
    if (!sealed.startsWith(SEAL_PREFIX)) throw "0:无法解密";
    return [...sealed.slice(SEAL_PREFIX.length)].reverse().join("");
  },
  device_profile: () => ({ id: "dev-1", name: "前台电脑" }),
};

/** Answers host commands with the given handlers; a handler that throws rejects the call. */
export function fakeHost(handlers: Record<string, CommandHandler> = {}) {
  const all = { ...sealCommands, ...handlers };
  const mock = vi.mocked(callHost);
  mock.mockImplementation(async (cmd: string, args: object = {}) => {
    const handler = all[cmd];
    if (!handler) throw `0:unknown command ${cmd}`;
    return handler(args as Record<string, unknown>);
  });
  return mock;
}

/** The argument objects of every call of one command, in order. */
export function callsOf(cmd: string): Record<string, unknown>[] {
  return vi
    .mocked(callHost)
    .mock.calls.filter(([name]) => name === cmd)
    .map(([, args]) => (args ?? {}) as Record<string, unknown>);
}

/** The api_call requests made so far as "METHOD path". */
export function apiCalls(): string[] {
  return callsOf("api_call").map((args) => `${String(args.method)} ${String(args.path)}`);
}

export function sealedForTests(plain: string): string {
  return seal(plain);
}

export function makeSession(fields: Partial<Session> = {}): Session {
  return {
    token: "tok-1",
    expiresIn: 3600,
    id: 7,
    username: "zhangsan",
    displayName: "张三",
    groupType: "dispatcher",
    permissions: [],
    workStatus: "accepting",
    pendingAcceptCount: 0,
    isManager: false,
    deviceLock: { enabled: false, deviceName: "", thisDevice: false },
    ...fields,
  };
}
