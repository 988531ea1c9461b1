// One source of "now" so tests can pin the moment every rule reads.
type ClockFn = () => number;

let override: ClockFn | null = null;

/** The current moment in epoch milliseconds. */
export function now(): number {
  return override ? override() : Date.now();
}

/** Pins the clock for tests; null goes back to the real clock. */
export function setClockForTests(fn: ClockFn | null): void {
  override = fn;
}
