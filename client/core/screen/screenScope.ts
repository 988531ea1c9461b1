// What one screen owns: whether its answers may still land, and its timers.

/** Lives as long as the screen is shown; ending it drops late answers and cancels its timers. */
export class ScreenScope {
  private live = true;
  private readonly timers = new Set<ReturnType<typeof setTimeout>>();

  get alive(): boolean {
    return this.live;
  }

  /** Runs fn once after ms, unless the screen has ended by then; returns a cancel function. */
  after(ms: number, fn: () => void): () => void {
    if (!this.live) return () => {};
    const timer = setTimeout(() => {
      this.timers.delete(timer);
      if (this.live) fn();
    }, ms);
    this.timers.add(timer);
    return () => {
      clearTimeout(timer);
      this.timers.delete(timer);
    };
  }

  /** The screen is shown (again, after a development remount). */
  begin(): void {
    this.live = true;
  }

  end(): void {
    this.live = false;
    for (const timer of this.timers) clearTimeout(timer);
    this.timers.clear();
  }
}
