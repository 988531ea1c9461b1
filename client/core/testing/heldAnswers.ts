// Host answers whose timing a test controls: hold calls at the host-bridge seam, then release or
// fail them one by one, in any order. Test files call vi.mock on the host module first, as for
// fakeHost. Calls are named "METHOD path" for api_call and by the command's name otherwise.
// Releasing waits a real timer turn, so tests that use it keep real timers.
import { act } from "@testing-library/react";
import { vi } from "vitest";
import { callHost } from "../host";
import { fakeHost, type CommandHandler } from "./fakeHost";

export type Route = (args: Record<string, unknown>) => unknown;

type Held = {
  name: string;
  args: Record<string, unknown>;
  resolve: (answer: unknown) => void;
  reject: (failure: unknown) => void;
};

const ANY = "*";

function callName(cmd: string, args: Record<string, unknown>): string {
  return cmd === "api_call" ? `${String(args.method)} ${String(args.path)}` : cmd;
}

/**
 * Serves the routes (a route that throws a "status:message" text fails the call; a call without a
 * route fails with 404). Calls answer at once until `hold` names them.
 */
export function heldAnswers(routes: Record<string, Route>) {
  const holding = new Set<string>();
  const held: Held[] = [];

  const answerNow = (name: string, args: Record<string, unknown>) => {
    const route = routes[name];
    if (!route) throw "404:未知接口";
    return route(args);
  };

  const serve =
    (cmd: string): CommandHandler =>
    (args) => {
      const name = callName(cmd, args);
      if (!holding.has(name) && !holding.has(ANY)) return answerNow(name, args);
      return new Promise((resolve, reject) => held.push({ name, args, resolve, reject }));
    };

  // A fresh host per test: the calls of earlier tests are forgotten.
  vi.mocked(callHost).mockClear();
  fakeHost({
    api_call: serve("api_call"),
    upload_image: serve("upload_image"),
    save_text_file: serve("save_text_file"),
  });

  // The call may still be on its way to the host (the session is read first): wait for it.
  async function take(name: string, newest = false): Promise<Held> {
    const find = () =>
      (newest ? held.findLastIndex : held.findIndex).call(held, (c) => c.name === name);
    await vi.waitFor(() => {
      if (find() < 0)
        throw new Error(`no held call ${name}; held: ${names().join(", ") || "none"}`);
    });
    return held.splice(find(), 1)[0];
  }

  function names(): string[] {
    return held.map((call) => call.name);
  }

  // Settles inside act and lets the screen's promise chains run to their end.
  async function settle(outcome: () => void): Promise<void> {
    await act(async () => {
      outcome();
      await new Promise((done) => setTimeout(done, 0));
    });
  }

  return {
    /** Holds every later call of these names (none given: every call) until released. */
    hold(...callNames: string[]): void {
      for (const name of callNames.length > 0 ? callNames : [ANY]) holding.add(name);
    },
    /** Later calls answer at once again; calls already held stay held. */
    answerAtOnce(): void {
      holding.clear();
    },
    /** The names of the held calls, oldest first. */
    held: names,
    /** The arguments of the oldest held call of a name, without releasing it. */
    argsOf(name: string): Record<string, unknown> {
      const call = held.find((c) => c.name === name);
      if (!call) throw new Error(`no held call ${name}`);
      return call.args;
    },
    /**
     * Answers a held call of a name (the oldest, or the newest): with `answer` when given, else
     * with its route, which may fail it.
     */
    async release(name: string, options: { answer?: unknown; newest?: boolean } = {}) {
      const call = await take(name, options.newest);
      await settle(() => {
        if ("answer" in options) return call.resolve(options.answer);
        try {
          call.resolve(answerNow(call.name, call.args));
        } catch (failure) {
          call.reject(failure);
        }
      });
    },
    /** Fails a held call of a name (the oldest, or the newest) with a host error text. */
    async fail(name: string, options: { text?: string; newest?: boolean } = {}) {
      const call = await take(name, options.newest);
      await settle(() => call.reject(options.text ?? "500:服务器错误"));
    },
  };
}

export type HeldAnswers = ReturnType<typeof heldAnswers>;
