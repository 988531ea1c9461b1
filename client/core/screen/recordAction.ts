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
  // The records with actions running, each with the tags of the pressed buttons.
  private readonly running = new Map<K, Set<string>>();

  constructor(
    private readonly scope: ScreenScope,
    private readonly shownKey: () => K,
    private readonly onChange: () => void = () => {},
  ) {}

  /** The tags of the actions running for a record (which buttons were pressed). */
  runningFor(key: K): readonly string[] {
    return [...(this.running.get(key) ?? [])];
  }

  /**
   * Sends the call for the record shown now, unless the same button's call already runs for it
   * (a second press does nothing). Never rejects: failures go to handlers.failed.
   */
  async run<T>(
    tag: string,
    send: () => Promise<T>,
    handlers: ActionHandlers<T> = {},
  ): Promise<void> {
    const key = this.shownKey();
    const tags = this.running.get(key) ?? new Set<string>();
    if (!this.scope.alive || tags.has(tag)) return;
    const stillShown = () => this.scope.alive && Object.is(this.shownKey(), key);
    tags.add(tag);
    this.running.set(key, tags);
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
      tags.delete(tag);
      if (tags.size === 0) this.running.delete(key);
      this.onChange();
    }
  }
}
