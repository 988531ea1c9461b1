import { LatestLoad } from "./latestLoad";
import { RecordAction } from "./recordAction";
import { ScreenScope } from "./screenScope";

// A call whose answer the test gives, or refuses, when it likes.
function deferred<T>() {
  let resolve!: (value: T) => void;
  let reject!: (failure: unknown) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

const settled = () => new Promise((done) => setTimeout(done, 0));

describe("latest load", () => {
  type Step = ["answer" | "fail", number];
  // Two requests in flight; whatever order their outcomes come in, only the second one lands.
  it.each<[string, Step[], string[]]>([
    [
      "in order",
      [
        ["answer", 0],
        ["answer", 1],
      ],
      ["done second"],
    ],
    [
      "out of order",
      [
        ["answer", 1],
        ["answer", 0],
      ],
      ["done second"],
    ],
    [
      "older fails late",
      [
        ["answer", 1],
        ["fail", 0],
      ],
      ["done second"],
    ],
    [
      "newer fails",
      [
        ["answer", 0],
        ["fail", 1],
      ],
      ["failed second"],
    ],
    [
      "newer fails first",
      [
        ["fail", 1],
        ["answer", 0],
      ],
      ["failed second"],
    ],
  ])("%s", async (_name, steps, landed) => {
    const loading: boolean[] = [];
    const load = new LatestLoad(new ScreenScope(), (on) => loading.push(on));
    const calls = [deferred<string>(), deferred<string>()];
    const seen: string[] = [];
    const names = ["first", "second"];
    calls.forEach((call, i) => {
      void load.start(() => call.promise, {
        done: () => seen.push(`done ${names[i]}`),
        failed: () => seen.push(`failed ${names[i]}`),
      });
    });
    for (const [outcome, index] of steps) {
      if (outcome === "answer") calls[index].resolve("x");
      else calls[index].reject("500:坏了");
      await settled();
    }
    expect(seen).toEqual(landed);
    expect(loading).toEqual([true, false]);
    expect(load.loading).toBe(false);
  });

  it("drops the answer in flight, and lands nothing and sends nothing once the screen ended", async () => {
    const scope = new ScreenScope();
    const load = new LatestLoad(scope);
    const seen: string[] = [];
    const dropped = deferred<string>();
    void load.start(() => dropped.promise, { done: (a) => seen.push(a) });
    load.drop();
    expect(load.loading).toBe(false);
    dropped.resolve("dropped");
    await settled();

    const late = deferred<string>();
    void load.start(() => late.promise, {
      done: (a) => seen.push(a),
      failed: () => seen.push("failed"),
    });
    scope.end();
    late.reject("500:坏了");
    await settled();

    const request = vi.fn(async () => "after");
    await load.start(request, { done: (a) => seen.push(a) });
    expect(request).not.toHaveBeenCalled();
    expect(seen).toEqual([]);
  });
});

describe("record action", () => {
  function setUp(first: string) {
    const scope = new ScreenScope();
    let shown = first;
    const action = new RecordAction(scope, () => shown);
    const seen: string[] = [];
    const handlers = {
      done: (answer: string) => seen.push(`done ${answer} on ${shown}`),
      failed: () => seen.push(`failed on ${shown}`),
      refresh: () => void seen.push(`refresh ${shown}`),
    };
    return { scope, action, seen, handlers, show: (key: string) => (shown = key) };
  }

  it("sends once per press of an idle button, for the record shown at the press", async () => {
    const { action, seen, handlers, show } = setUp("A");
    const call = deferred<string>();
    const send = vi.fn(() => call.promise);
    void action.run("save", send, handlers);
    void action.run("save", send, handlers);
    expect(send).toHaveBeenCalledTimes(1);
    // Another button on the same record has a call of its own.
    const note = deferred<string>();
    void action.run("note", () => note.promise);
    expect(action.runningFor("A")).toEqual(["save", "note"]);

    // Another record is idle: its own press goes out while A's calls run.
    show("B");
    expect(action.runningFor("B")).toEqual([]);
    const second = deferred<string>();
    void action.run("save", () => second.promise, handlers);
    expect(action.runningFor("B")).toEqual(["save"]);

    call.resolve("ok");
    note.resolve("ok");
    second.resolve("ok");
    await settled();
    expect(seen).toEqual(["refresh B", "done ok on B", "refresh B"]);
    expect(action.runningFor("A")).toEqual([]);
    expect(action.runningFor("B")).toEqual([]);
  });

  // What lands when the answer comes: the answer and its failure only on the record it was for;
  // the re-read after a success always, against what is shown by then.
  it.each<[string, "answer" | "fail", string, string[]]>([
    ["success, same record", "answer", "A", ["done ok on A", "refresh A"]],
    ["success, record switched", "answer", "B", ["refresh B"]],
    ["failure, same record", "fail", "A", ["failed on A"]],
    ["failure, record switched", "fail", "B", []],
  ])("%s", async (_name, outcome, shownAtAnswer, landed) => {
    const { action, seen, handlers, show } = setUp("A");
    const call = deferred<string>();
    const run = action.run("save", () => call.promise, handlers);
    show(shownAtAnswer);
    if (outcome === "answer") call.resolve("ok");
    else call.reject("409:已处理");
    await run;
    expect(seen).toEqual(landed);
  });

  it("stays busy until the re-read is done, and does nothing once the screen ended", async () => {
    const { scope, action, seen, handlers } = setUp("A");
    const reread = deferred<void>();
    const run = action.run("save", async () => "ok", {
      ...handlers,
      refresh: () => reread.promise,
    });
    await settled();
    expect(action.runningFor("A")).toEqual(["save"]);
    reread.resolve();
    await run;
    expect(action.runningFor("A")).toEqual([]);

    const late = deferred<string>();
    const pending = action.run("save", () => late.promise, handlers);
    scope.end();
    late.resolve("late");
    await pending;
    const send = vi.fn(async () => "after");
    await action.run("save", send, handlers);
    expect(send).not.toHaveBeenCalled();
    expect(seen).toEqual(["done ok on A", "refresh A"]);
  });
});

describe("screen scope", () => {
  it("cancels its timers when the screen ends, and arms none afterwards", () => {
    vi.useFakeTimers();
    try {
      const scope = new ScreenScope();
      const fired: string[] = [];
      scope.after(100, () => fired.push("kept"));
      const cancel = scope.after(100, () => fired.push("cancelled"));
      scope.after(500, () => fired.push("ended"));
      cancel();
      vi.advanceTimersByTime(100);
      scope.end();
      scope.after(10, () => fired.push("after end"));
      vi.advanceTimersByTime(1000);
      expect(fired).toEqual(["kept"]);
    } finally {
      vi.useRealTimers();
    }
  });
});
