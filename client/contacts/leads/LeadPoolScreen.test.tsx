import { act, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { callsOf, fakeHost, makeSession } from "../../core/testing/fakeHost";
import { DEFAULT_LEAD_START, type LeadStart } from "./leadStart";
import { LeadPoolScreen } from "./LeadPoolScreen";

vi.mock("../../core/host");

// The shared machine is slow; the first render also warms the modules up.
vi.setConfig({ testTimeout: 20_000 });

const CHANNELS = [
  { key: "a1", label: "挖掘客户线索" },
  { key: "a", label: "老货主A" },
  { key: "b", label: "老货主B" },
];

type Answer = Record<string, unknown> | (() => Promise<unknown>) | Error;
type ListRoute = (query: Record<string, string>) => Answer;

function lead(id: number, fields: Record<string, unknown> = {}) {
  return { id, contactName: `货主${id}`, origin: "临沂", dest: "石家庄", ...fields };
}

function list(items: unknown[], counts: Record<string, number> = {}) {
  return { channels: CHANNELS, items, counts };
}

function serve(
  leads: ListRoute,
  routes: Record<string, (args: Record<string, unknown>) => unknown> = {},
) {
  fakeHost({
    api_call: (args) => {
      const key = `${String(args.method)} ${String(args.path)}`;
      if (key === "GET /leads") {
        const answer = leads(args.query as Record<string, string>);
        if (answer instanceof Error) throw answer.message;
        return typeof answer === "function" ? answer() : answer;
      }
      const route = routes[key];
      if (!route) throw "404:未知接口";
      return route(args);
    },
  });
}

function queries(): Record<string, string>[] {
  return callsOf("api_call")
    .filter((args) => args.path === "/leads")
    .map((args) => args.query as Record<string, string>);
}

function renderScreen(start: LeadStart = DEFAULT_LEAD_START) {
  return render(<LeadPoolScreen session={makeSession()} start={start} onBack={vi.fn()} />);
}

function deferred() {
  let resolve!: (value: unknown) => void;
  const promise = new Promise((r) => (resolve = r));
  return { promise, resolve };
}

afterEach(() => {
  vi.useRealTimers();
  vi.clearAllMocks();
});

function row(name: string): HTMLElement {
  return within(screen.getByRole("list")).getByText(name);
}

describe("lead pool screen", () => {
  it("loads the claim channel, shows its line and claims a lead, then loads again", async () => {
    let claimed = false;
    serve(
      () =>
        list([
          lead(1, {
            canClaim: !claimed,
            contactPhone: "138****0000",
            freightAmount: 3800,
            statusLabel: claimed ? "已认领" : "待认领",
          }),
          lead(2, { canClaim: true, deadlineExpired: true }),
        ]),
      {
        "POST /leads/1/claim": (args) => {
          expect(args.body).toEqual({});
          claimed = true;
          return {};
        },
      },
    );
    renderScreen();
    expect(screen.getByText("加载中…")).toBeInTheDocument();
    await screen.findByText("货主1");
    expect(
      screen.getByText("挖掘客户线索。24 小时未认领会回到线索池。这里是认领，不是老货主跟进。"),
    ).toBeInTheDocument();
    expect(queries()).toEqual([{ channel: "a1" }]);
    expect(screen.queryByRole("tab", { name: /待跟进/ })).not.toBeInTheDocument();

    fireEvent.click(screen.getByText("货主2"));
    expect(screen.queryByRole("button", { name: "认领" })).not.toBeInTheDocument();
    fireEvent.click(screen.getByText("货主1"));
    expect(screen.getByText("138****0000 · ¥3,800")).toBeInTheDocument();
    fireEvent.click(screen.getByRole("button", { name: "认领" }));
    await screen.findByText("已认领");
    expect(screen.queryByRole("button", { name: "认领" })).not.toBeInTheDocument();
    expect(queries()).toHaveLength(2);
  });

  it("shows a failed claim's message, or its own text", async () => {
    serve(() => list([lead(1, { canClaim: true }), lead(2, { canClaim: true })]), {
      "POST /leads/1/claim": () => {
        throw "400:认领已超时，线索已回到线索池";
      },
      "POST /leads/2/claim": () => {
        throw "";
      },
    });
    renderScreen();
    fireEvent.click(await screen.findByText("货主1"));
    fireEvent.click(screen.getByRole("button", { name: "认领" }));
    expect(await screen.findByRole("alert")).toHaveTextContent("认领已超时，线索已回到线索池");
    fireEvent.click(screen.getByText("货主2"));
    fireEvent.click(screen.getByRole("button", { name: "认领" }));
    await screen.findByText("认领失败");
  });

  it("switches to the first channel received when the started one is missing", async () => {
    serve((query) =>
      query.channel === "a"
        ? { channels: [{ key: "a1", label: "挖掘客户线索" }], items: [] }
        : list([lead(5)]),
    );
    renderScreen({ channel: "a", scope: "open", leadId: null, focusId: null });
    await screen.findByText("货主5");
    expect(queries()).toEqual([{ channel: "a", scope: "open" }, { channel: "a1" }]);
    expect(screen.getByRole("tab", { name: "挖掘客户线索" })).toHaveAttribute(
      "aria-selected",
      "true",
    );
  });

  it("switches scopes, shows cached answers at once and drops answers of older loads", async () => {
    const counts = { open: 1, followed: 1, holding: 0, returning: 3 };
    const slow = deferred();
    let followedCalls = 0;
    serve((query) => {
      if (query.scope === "followed") {
        followedCalls += 1;
        if (followedCalls === 2) return () => slow.promise;
        return list([lead(7, { result: "no_answer", dealCount: 2 })], counts);
      }
      return list(query.scope === "open" ? [lead(6)] : [], counts);
    });
    renderScreen({ channel: "a", scope: "open", leadId: null, focusId: null });
    await screen.findByText("货主6");

    fireEvent.click(screen.getByRole("tab", { name: "已反馈 1" }));
    await screen.findByText("货主7");
    expect(screen.getByText(/· 成交 2 · 打不通/)).toBeInTheDocument();

    fireEvent.click(screen.getByRole("tab", { name: "即将回收 3" }));
    await screen.findByText("没有即将收回的未反馈货主");
    expect(screen.getByRole("tab", { name: "未反馈 0" })).toHaveAttribute("aria-selected", "true");
    fireEvent.click(screen.getByRole("tab", { name: "已反馈 3" }));
    await screen.findByText("这 5 天内没有即将回收的已反馈货主");
    expect(queries().map((q) => q.scope)).toEqual(["open", "followed", "holding", "returning"]);

    // Back to 已反馈: the cached list shows at once; its slow refresh is then overtaken.
    fireEvent.click(screen.getByRole("tab", { name: "待跟进 1" }));
    await screen.findByText("货主6");
    fireEvent.click(screen.getByRole("tab", { name: "已反馈 1" }));
    expect(screen.getByText("货主7")).toBeInTheDocument();
    expect(screen.queryByText("加载中…")).not.toBeInTheDocument();
    fireEvent.click(screen.getByRole("tab", { name: "待跟进 1" }));
    await screen.findByText("货主6");
    await act(async () => slow.resolve(list([lead(99)], counts)));
    expect(screen.queryByText("货主99")).not.toBeInTheDocument();
  });

  it("keeps a cached list when its refresh fails and shows the failure", async () => {
    let fail = false;
    serve((query) =>
      fail ? new Error("") : list([lead(query.scope === "open" ? 1 : 2)], { open: 1 }),
    );
    renderScreen({ channel: "b", scope: "open", leadId: null, focusId: null });
    await screen.findByText("货主1");
    fail = true;
    fireEvent.click(screen.getByRole("tab", { name: "已反馈 0" }));
    await screen.findByText("线索加载失败");
    expect(screen.getByText("这个渠道暂时没有线索")).toBeInTheDocument();
    fireEvent.click(screen.getByRole("tab", { name: "待跟进 1" }));
    expect(screen.getByText("货主1")).toBeInTheDocument();
    await screen.findByText("线索加载失败");
  });

  it("asks once more 1,600 ms after an empty first list of open leads, and not for followed", async () => {
    vi.useFakeTimers({ shouldAdvanceTime: true });
    serve(() => list([]));
    renderScreen({ channel: "b", scope: "open", leadId: null, focusId: null });
    await screen.findByText("这个渠道暂时没有线索");
    expect(queries()).toHaveLength(1);
    await act(async () => vi.advanceTimersByTimeAsync(1_600));
    expect(queries()).toHaveLength(2);
    await act(async () => vi.advanceTimersByTimeAsync(5_000));
    expect(queries()).toHaveLength(2);

    fireEvent.click(screen.getByRole("tab", { name: "已反馈 0" }));
    await act(async () => vi.advanceTimersByTimeAsync(5_000));
    expect(queries()).toHaveLength(3);
  });

  it("searches by phone: digits only, at least four, kept across channels until cleared", async () => {
    serve((query) => list(query.phone ? [] : [lead(1)]));
    renderScreen();
    await screen.findByText("货主1");
    const box = screen.getByPlaceholderText("手机号");
    fireEvent.change(box, { target: { value: "13a8" } });
    expect(box).toHaveValue("138");
    fireEvent.click(screen.getByRole("button", { name: "搜索" }));
    expect(screen.getByRole("alert")).toHaveTextContent("至少输入 4 位数字");
    expect(queries()).toHaveLength(1);

    fireEvent.change(box, { target: { value: "1380" } });
    fireEvent.keyDown(box, { key: "Enter" });
    await screen.findByText("没有这个手机号");
    expect(screen.getByText("正在按手机号查找你名下的线索，不用切换页面")).toBeInTheDocument();
    fireEvent.click(screen.getByRole("tab", { name: "老货主B" }));
    await screen.findByText("没有这个手机号");
    expect(queries().slice(1)).toEqual([
      { channel: "a1", phone: "1380" },
      { channel: "b", scope: "open", phone: "1380" },
    ]);

    fireEvent.click(screen.getByRole("button", { name: "清除" }));
    expect(box).toHaveValue("");
    await screen.findByText("货主1");
    expect(screen.queryByRole("button", { name: "清除" })).not.toBeInTheDocument();
  });

  it("selects the started lead whenever a list arrives, and says when none is selected", async () => {
    serve(() => list([lead(1), lead(2)]));
    renderScreen({ channel: "a1", scope: "open", leadId: null, focusId: 2 });
    await screen.findByText("货主1");
    const pane = screen.getByRole("article");
    expect(within(pane).getByRole("heading")).toHaveTextContent("货主2");
    expect(row("货主2").closest("button")).toHaveAttribute("aria-current", "true");
    fireEvent.click(row("货主1"));
    await waitFor(() =>
      expect(within(screen.getByRole("article")).getByRole("heading")).toHaveTextContent("货主1"),
    );
  });

  it("says 选择一条线索 when the selected lead is not in the list", async () => {
    serve(() => list([lead(1)]));
    renderScreen({ channel: "a1", scope: "open", leadId: 9, focusId: null });
    await screen.findByText("货主1");
    expect(screen.getByText("选择一条线索")).toBeInTheDocument();
  });
});

describe("a long channel", () => {
  // Stands in for the engine's observer: the test says when the end of the drawn rows comes near.
  const observers = new Set<(entries: { isIntersecting: boolean }[]) => void>();
  class NearEndObserver {
    constructor(private readonly callback: (entries: { isIntersecting: boolean }[]) => void) {}
    observe() {
      observers.add(this.callback);
    }
    disconnect() {
      observers.delete(this.callback);
    }
  }
  const scrollNearEnd = () =>
    act(() => [...observers].forEach((callback) => callback([{ isIntersecting: true }])));
  const drawnRows = () => within(screen.getByRole("list")).getAllByRole("button").length;
  const many = (count: number, from = 1) => Array.from({ length: count }, (_, i) => lead(from + i));

  beforeEach(() => vi.stubGlobal("IntersectionObserver", NearEndObserver));
  afterEach(() => {
    vi.unstubAllGlobals();
    observers.clear();
  });

  it("draws its rows in batches as the list nears their end, and starts again on another channel", async () => {
    serve((query) => list(query.channel === "a1" ? many(150) : many(70, 1000)));
    renderScreen();
    await screen.findByText("货主1");
    expect(drawnRows()).toBe(60);
    scrollNearEnd();
    expect(drawnRows()).toBe(120);
    scrollNearEnd();
    expect(drawnRows()).toBe(150);
    expect(observers.size).toBe(0);

    fireEvent.click(screen.getByRole("tab", { name: "老货主A" }));
    await screen.findByText("货主1000");
    expect(drawnRows()).toBe(60);
  });

  it("keeps the drawn rows through a reload and always draws the lead pointed at", async () => {
    let claimed = false;
    serve(() => list(many(150).map((l) => ({ ...l, canClaim: !claimed }))), {
      "POST /leads/1/claim": () => {
        claimed = true;
        return {};
      },
    });
    renderScreen({ ...DEFAULT_LEAD_START, focusId: 100 });
    await waitFor(() => row("货主100"));
    expect(drawnRows()).toBe(100);
    scrollNearEnd();
    expect(drawnRows()).toBe(120);
    fireEvent.click(row("货主1"));
    fireEvent.click(screen.getByRole("button", { name: "认领" }));
    await waitFor(() => expect(queries()).toHaveLength(2));
    await waitFor(() => expect(screen.queryByRole("button", { name: "认领" })).toBeNull());
    expect(drawnRows()).toBe(120);
  });
});
