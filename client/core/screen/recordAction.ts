// A user action on the record (or view) a screen shows: one call per press, and its answer
// lands only while that record is still shown.
import type { ScreenScope } from "./screenScope";

export type ActionHandlers<T> = {
  /** The answer, applied only while the screen still shows the record the action was for. */
  done?: (answer: T) => void;
  /** The failure, shown only while the screen still shows that record. */
  failed?: (failure: unknown) => void;
  /**
   * After a success, whatever the screen shows now: re-reads what is shown now (the list, the
   * month). The action stays busy until it has finished. It must read the current view itself.
   */
  refresh?: () => void | Promise<void>;
};

export class RecordAction<K> {
  // The records with an action running, each with the tag of the pressed button.
  private readonly running = new Map<K, string>();

  constructor(
    private readonly scope: ScreenScope,
    private readonly shownKey: () => K,
    private readonly onChange: () => void = () => {},
  ) {}

  /** The tag of the action running for a record, or null when none runs. */
  runningFor(key: K): string | null {
    return this.running.get(key) ?? null;
  }

  /**
   * Sends the call for the record shown now, unless one already runs for it (a second press does
   * nothing). Never rejects: failures go to handlers.failed.
   */
  async run<T>(
    tag: string,
    send: () => Promise<T>,
    handlers: ActionHandlers<T> = {},
  ): Promise<void> {
    const key = this.shownKey();
    if (!this.scope.alive || this.running.has(key)) return;
    const stillShown = () => this.scope.alive && Object.is(this.shownKey(), key);
    this.running.set(key, tag);
    this.onChange();
    try {
      let answer: T;
      try {
        answer = await send();
      } catch (failure) {
        if (stillShown()) handlers.failed?.(failure);
        return;
      }
      if (stillShown()) handlers.done?.(answer);
      await handlers.refresh?.();
    } finally {
      this.running.delete(key);
      this.onChange();
    }
  }
}
