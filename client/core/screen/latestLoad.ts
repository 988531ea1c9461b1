// A screen's load of one purpose: only the answer to the latest request lands, failures included.
import type { ScreenScope } from "./screenScope";

export type LoadHandlers<T> = {
  /** The latest request's answer, while the screen is shown. */
  done: (answer: T) => void;
  /** The latest request's failure, while the screen is shown. */
  failed?: (failure: unknown) => void;
};

export class LatestLoad {
  private latest = 0;
  private inFlight = false;

  constructor(
    private readonly scope: ScreenScope,
    private readonly onLoading: (loading: boolean) => void = () => {},
  ) {}

  get loading(): boolean {
    return this.inFlight;
  }

  /** Sends a request that replaces every earlier one of this load; nothing once the screen ended. */
  async start<T>(request: () => Promise<T>, handlers: LoadHandlers<T>): Promise<void> {
    if (!this.scope.alive) return;
    const mine = ++this.latest;
    const current = () => this.scope.alive && this.latest === mine;
    this.setLoading(true);
    try {
      const answer = await request();
      if (current()) handlers.done(answer);
    } catch (failure) {
      if (current()) handlers.failed?.(failure);
    } finally {
      if (current()) this.setLoading(false);
    }
  }

  /** Drops the answer of the request in flight, as when what it was for is no longer shown. */
  drop(): void {
    this.latest += 1;
    this.setLoading(false);
  }

  private setLoading(loading: boolean): void {
    if (this.inFlight === loading) return;
    this.inFlight = loading;
    this.onLoading(loading);
  }
}
