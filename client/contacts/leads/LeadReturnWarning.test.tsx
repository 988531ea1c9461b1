import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { apiCalls, fakeHost } from "../../core/testing/fakeHost";
import { LeadReturnWarning } from "./LeadReturnWarning";

vi.mock("../../core/host", async () => {
  const real = await vi.importActual<typeof import("../../core/host")>("../../core/host");
  return { ...real, callHost: vi.fn() };
});

vi.setConfig({ testTimeout: 20_000 });

const TWO_DUE = {
  count: 0,
  items: [
    {
      id: 11,
      channel: "c",
      channelLabel: "老货主C",
      contactName: "刘德海",
      route: "临沂 → 郑州",
      leftText: "还剩 2 天",
    },
    { id: 12, channel: "x", contactName: "", route: "", leftText: "还剩 3 小时" },
    { id: 0, channel: "b" },
  ],
};

function serve(answers: (() => unknown)[]) {
  let call = 0;
  fakeHost({
    api_call: (args) => {
      if (args.path !== "/leads/reclaim-due") throw "404:未知接口";
      const answer = answers[Math.min(call, answers.length - 1)];
      call += 1;
      return answer();
    },
  });
}

function windowShown(visible: boolean) {
  act(() => {
    window.dispatchEvent(
      new CustomEvent("varnik-host-event", {
        detail: { event: "window-visibility", payload: { visible } },
      }),
    );
  });
}

function renderWarning() {
  const onVisibleChange = vi.fn();
  const onOpen = vi.fn();
  render(<LeadReturnWarning onVisibleChange={onVisibleChange} onOpen={onOpen} />);
  return { onVisibleChange, onOpen };
}

function checks(): number {
  return apiCalls().filter((call) => call === "GET /leads/reclaim-due").length;
}

afterEach(() => {
  // A dismissal outlives the view until the window is hidden.
  windowShown(false);
  vi.clearAllMocks();
});

describe("lead-return warning", () => {
  it("shows the warning with its text and rows; Escape and outside presses do nothing", async () => {
    serve([() => TWO_DUE]);
    const { onVisibleChange } = renderWarning();
    const panel = await screen.findByRole("alertdialog", { name: "线索即将回到线索池" });
    expect(panel).toHaveTextContent(
      "你有 2 条已反馈的线索，5 天内会回到线索池。再跟进一次会重新计算 15 天。不处理就会进池，并通知你。下次打开还会提醒，直到你再跟进。",
    );
    expect(screen.getByText("老货主C · 临沂 → 郑州 · 还剩 2 天")).toBeInTheDocument();
    expect(screen.getByText("货主")).toBeInTheDocument();
    expect(screen.getByText("还剩 3 小时")).toBeInTheDocument();
    await vi.waitFor(() => expect(onVisibleChange).toHaveBeenLastCalledWith(true));
    expect(screen.queryByRole("button", { name: "关闭" })).not.toBeInTheDocument();

    fireEvent.keyDown(window, { key: "Escape" });
    fireEvent.mouseDown(panel.parentElement!);
    expect(screen.getByRole("alertdialog")).toBeInTheDocument();
  });

  it("after 稍后 stays hidden until the window is hidden and shown again", async () => {
    serve([() => TWO_DUE]);
    const { onVisibleChange } = renderWarning();
    fireEvent.click(await screen.findByRole("button", { name: "稍后" }));
    expect(screen.queryByRole("alertdialog")).not.toBeInTheDocument();
    await vi.waitFor(() => expect(onVisibleChange).toHaveBeenLastCalledWith(false));

    windowShown(true);
    expect(checks()).toBe(1);
    windowShown(false);
    windowShown(true);
    await screen.findByRole("alertdialog");
    expect(checks()).toBe(2);
  });

  it("去跟进 hides it and opens the first lead's channel", async () => {
    serve([() => TWO_DUE]);
    const { onOpen } = renderWarning();
    fireEvent.click(await screen.findByRole("button", { name: "去跟进" }));
    expect(onOpen).toHaveBeenCalledWith("c");
    expect(screen.queryByRole("alertdialog")).not.toBeInTheDocument();
  });

  it("stays dismissed when mounted again (after the lock) until the window is hidden", async () => {
    serve([() => TWO_DUE]);
    const first = renderWarning();
    fireEvent.click(await screen.findByRole("button", { name: "稍后" }));
    cleanup();
    const again = renderWarning();
    await vi.waitFor(() => expect(again.onVisibleChange).toHaveBeenCalledWith(false));
    expect(screen.queryByRole("alertdialog")).not.toBeInTheDocument();
    expect(first.onVisibleChange).toHaveBeenLastCalledWith(false);
    windowShown(false);
    windowShown(true);
    await screen.findByRole("alertdialog");
  });

  it.each([
    ["nothing due", () => ({ count: 0, items: [] })],
    ["a negative count", () => ({ count: -1, items: TWO_DUE.items })],
    [
      "a failure",
      () => {
        throw "500:服务器错误";
      },
    ],
  ])("is not shown for %s, and checks again when the window comes back", async (_case, answer) => {
    serve([answer, () => ({ count: 4, items: [TWO_DUE.items[0]] })]);
    const { onVisibleChange } = renderWarning();
    await vi.waitFor(() => expect(onVisibleChange).toHaveBeenCalledWith(false));
    expect(screen.queryByRole("alertdialog")).not.toBeInTheDocument();
    windowShown(false);
    windowShown(true);
    expect(await screen.findByText(/^你有 4 条已反馈的线索/)).toBeInTheDocument();
    await vi.waitFor(() => expect(onVisibleChange).toHaveBeenLastCalledWith(true));
  });
});
