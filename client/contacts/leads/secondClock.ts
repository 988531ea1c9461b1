// One clock per screen: it ticks once a second while anything reads it, and every countdown
// on the screen reads the same tick.
import { now } from "../../core/clock";

export const CLOCK_TICK_MS = 1_000;

export type SecondClock = {
  subscribe(listener: () => void): () => void;
  /** The moment of the latest tick, in epoch milliseconds. */
  now(): number;
};

export function createSecondClock(tickMs: number = CLOCK_TICK_MS): SecondClock {
  const listeners = new Set<() => void>();
  let latest = now();
  let timer: ReturnType<typeof setInterval> | undefined;

  function tick(): void {
    latest = now();
    for (const listener of listeners) listener();
  }

  return {
    subscribe(listener) {
      listeners.add(listener);
      if (timer === undefined) {
        latest = now();
        timer = setInterval(tick, tickMs);
      }
      return () => {
        listeners.delete(listener);
        if (listeners.size === 0 && timer !== undefined) {
          clearInterval(timer);
          timer = undefined;
        }
      };
    },
    now: () => latest,
  };
}
