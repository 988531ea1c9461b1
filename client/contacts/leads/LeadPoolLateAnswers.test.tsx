// The lead pool, its claim and the old-shipper feedback when answers come late, twice, or after
// the user has moved on: each case plays presses, switches and answers in one order.
import { act, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { apiCalls, makeSession } from "../../core/testing/fakeHost";
import { heldAnswers, type HeldAnswers } from "../../core/testing/heldAnswers";
import { bookLeadReminder } from "../reminders/reminders";
import type { LeadStart } from "./leadStart";
import { LeadPoolScreen } from "./LeadPoolScreen";

vi.mock("../../core/host");
vi.mock("../reminders/reminders", () => ({ bookLeadReminder: vi.fn(async () => true) }));
vi.mock("../calendar/downloadCalendarFile", () => ({ downloadCalendarFile: vi.fn(() => true) }));

vi.setConfig({ testTimeout: 20_000 });

const CHANNELS = [
  { key: "a1", label: "挖掘客户线索" },
  { key: "a", label: "老货主A" },
  { key: "b", label: "老货主B" },
];
const lead = (id: number) => ({ id, contactName: `货主${id}`, canClaim: true });
const card = (id: number) => ({
  card: { contactName: `货主${id}`, contactPhone: "13800138000", phoneVisible: true },
});

function serve(): HeldAnswers {
  return heldAnswers({
    "GET /leads": (args) => {
      const { channel, scope } = args.query as Record<string, string>;
      const items =
        channel === "b"
          ? []
          : channel === "a" && scope === "open"
            ? [lead(7), lead(8)]
            : [lead(5), lead(6), lead(5)];
      return { channels: CHANNELS, items, counts: {} };
    },
    "POST /leads/5/claim": () => ({}),
    "GET /leads/a/7": () => card(7),
    "GET /leads/a/8": () => card(8),
    "POST /leads/a/7/feedback": () => ({}),
  });
}

const leadStart = (channel: string): LeadStart => ({
  channel,
  scope: "open",
  leadId: null,
  focusId: null,
});
const paneName = () => document.querySelector(".lead-pane-name")?.textContent ?? "";
const callsAfter = (count: number) => apiCalls().slice(count);

function renderPool(channel: string) {
  const host = serve();
  const view = render(
    <LeadPoolScreen session={makeSession()} start={leadStart(channel)} onBack={vi.fn()} />,
  );
  return { host, view };
}

async function selectLead(id: number) {
  fireEvent.click((await screen.findAllByText(`货主${id}`, { selector: ".lead-row-name" }))[0]);
  await waitFor(() => expect(paneName()).toBe(`货主${id}`));
}

afterEach(() => {
  vi.useRealTimers();
  vi.clearAllMocks();
});

describe("lead pool with late answers", () => {
  // What is sent once the retry would have been due: nothing, or only the load of what is shown.
  it.each<[string, (view: ReturnType<typeof render>) => void, string[]]>([
    ["the screen is left", (view) => view.unmount(), []],
    [
      "another scope is chosen",
      () => fireEvent.click(screen.getByRole("tab", { name: "已反馈 0" })),
      ["GET /leads"],
    ],
  ])("drops the retry of an empty list when %s before it is due", async (_name, moveOn, sent) => {
    vi.useFakeTimers({ shouldAdvanceTime: true });
    const { view } = renderPool("b");
    await screen.findByText("这个渠道暂时没有线索");
    const before = apiCalls().length;
    moveOn(view);
    await act(async () => vi.advanceTimersByTimeAsync(5_000));
    expect(callsAfter(before)).toEqual(sent);
  });

  it.each([
    ["success", true],
    ["failure", false],
  ])("a claim's %s after a switch to another lead lands nowhere", async (_name, succeeds) => {
    const { host } = renderPool("a1");
    await selectLead(5);
    host.hold("POST /leads/5/claim");
    fireEvent.click(screen.getByRole("button", { name: "认领" }));
    await waitFor(() => expect(host.held()).toEqual(["POST /leads/5/claim"]));
    await selectLead(6);
    const before = apiCalls().length;
    if (succeeds) await host.release("POST /leads/5/claim");
    else await host.fail("POST /leads/5/claim", { text: "409:已被别人认领" });
    expect(paneName()).toBe("货主6");
    expect(screen.queryByText("已被别人认领")).toBeNull();
    // The list shown now is read again after a success.
    await waitFor(() => expect(callsAfter(before)).toEqual(succeeds ? ["GET /leads"] : []));
  });

  it("claims once per press and relabels the pressed button", async () => {
    const { host } = renderPool("a1");
    await selectLead(5);
    host.hold("POST /leads/5/claim");
    fireEvent.click(screen.getByRole("button", { name: "认领" }));
    const running = await screen.findByRole("button", { name: "提交中…" });
    expect(running).toBeDisabled();
    fireEvent.click(running);
    await host.release("POST /leads/5/claim");
    expect(apiCalls().filter((call) => call === "POST /leads/5/claim")).toHaveLength(1);
  });

  it("draws rows with repeated lead ids one each", async () => {
    renderPool("a1");
    await waitFor(() =>
      expect(screen.getAllByText("货主5", { selector: ".lead-row-name" })).toHaveLength(2),
    );
    expect(document.querySelectorAll(".lead-row")).toHaveLength(3);
  });
});

describe("old-shipper feedback with late answers", () => {
  async function sendFeedback(host: HeldAnswers) {
    await selectLead(7);
    fireEvent.change(await screen.findByLabelText("下次发货时间"), {
      target: { value: "2030-05-01T10:00" },
    });
    host.hold("POST /leads/a/7/feedback");
    fireEvent.click(screen.getByRole("button", { name: "保存反馈" }));
  }

  it("sends once per press, relabelled, and lands on its own lead", async () => {
    const { host } = renderPool("a");
    await sendFeedback(host);
    const running = await screen.findByRole("button", { name: "提交中…" });
    expect(running).toBeDisabled();
    fireEvent.click(running);
    await host.release("POST /leads/a/7/feedback");
    expect(
      await screen.findByText("已提交，到点前 30 分钟本机提醒；日历文件已下载"),
    ).toBeInTheDocument();
    expect(apiCalls().filter((call) => call === "POST /leads/a/7/feedback")).toHaveLength(1);
  });

  it.each([
    ["success", true],
    ["failure", false],
  ])("a %s after a switch to another lead lands nowhere", async (_name, succeeds) => {
    const { host } = renderPool("a");
    await sendFeedback(host);
    await selectLead(8);
    await screen.findByRole("button", { name: "保存反馈" });
    if (succeeds) await host.release("POST /leads/a/7/feedback");
    else await host.fail("POST /leads/a/7/feedback", { text: "409:线索已回收" });
    expect(paneName()).toBe("货主8");
    expect(screen.queryByText(/已提交/)).toBeNull();
    expect(screen.queryByText("线索已回收")).toBeNull();
    // The reminder of a stored feedback is kept all the same.
    expect(vi.mocked(bookLeadReminder).mock.calls.map(([id]) => id)).toEqual(succeeds ? [7] : []);
    expect(screen.getByLabelText("下次发货时间")).toHaveValue("");
  });
});
