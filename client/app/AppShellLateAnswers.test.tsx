// The shell's badge poll and work-status toggle when answers come late, out of order, twice or
// after the shell has gone.
import { act, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { apiCalls, makeSession } from "../core/testing/fakeHost";
import { heldAnswers } from "../core/testing/heldAnswers";
import { AppShell } from "./AppShell";

vi.mock("../core/host");
vi.mock("./pageSlots", () => ({
  OrdersPage: () => <p>订单页</p>,
  WorkbenchPage: () => null,
  MessagesPage: () => null,
  MinePage: () => null,
}));
vi.mock("./popupSlots", () => ({
  NoticePopup: () => null,
  LeadReturnWarning: () => null,
  AppointmentDuePopup: () => null,
}));

const rail = () => within(screen.getByRole("navigation"));
const messages = () => rail().getByRole("button", { name: /消息/ });
const badges = (messageBadge: number) => ({ messageBadge });

function renderShell() {
  const onSession = vi.fn();
  const view = render(
    <AppShell
      session={makeSession({ workStatus: "resting" })}
      onSession={onSession}
      onLogout={vi.fn()}
    />,
  );
  return { onSession, ...view };
}

async function advance(ms: number) {
  await act(async () => {
    await vi.advanceTimersByTimeAsync(ms);
  });
}

// The held answers settle on real timers: each test lets fake time pass before releasing any.
describe("badge poll", () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it("keeps the newer poll's counts when an older poll answers after it", async () => {
    const host = heldAnswers({ "GET /me/badges": () => badges(1) });
    host.hold("GET /me/badges");
    renderShell();
    await advance(30_000);
    expect(host.held()).toEqual(["GET /me/badges", "GET /me/badges"]);
    vi.useRealTimers();
    await host.release("GET /me/badges", { newest: true, answer: badges(5) });
    await host.release("GET /me/badges", { answer: badges(2) });
    expect(messages()).toHaveTextContent("5");
  });

  it("drops an answer that comes after the shell has gone, and polls no more", async () => {
    const host = heldAnswers({ "GET /me/badges": () => badges(1) });
    host.hold("GET /me/badges");
    const { unmount } = renderShell();
    await advance(0);
    unmount();
    await advance(120_000);
    vi.useRealTimers();
    await host.release("GET /me/badges");
    expect(apiCalls()).toEqual(["GET /me/badges"]);
  });
});

describe("work-status toggle", () => {
  it("sends once per press of an idle toggle and relabels it while the call runs", async () => {
    const host = heldAnswers({
      "GET /me/badges": () => ({}),
      "POST /me/work-status": () => ({ workStatus: "accepting" }),
    });
    const { onSession } = renderShell();
    host.hold("POST /me/work-status");
    fireEvent.click(rail().getByRole("button", { name: /休息中/ }));
    const busy = await rail().findByRole("button", { name: /提交中…/ });
    expect(busy).toBeDisabled();
    fireEvent.click(busy);
    await host.release("POST /me/work-status");
    await waitFor(() => expect(onSession).toHaveBeenCalledTimes(1));
    expect(apiCalls().filter((c) => c === "POST /me/work-status")).toHaveLength(1);
  });

  // The new Session is handed on even then: the root keeps it only while that session lasts.
  it.each([
    ["success", 1],
    ["failure", 0],
  ])(
    "a %s after the shell has gone still hands on only a changed Session",
    async (_name, handed) => {
      const host = heldAnswers({
        "GET /me/badges": () => ({}),
        "POST /me/work-status": () => ({ workStatus: "accepting" }),
      });
      const { onSession, unmount } = renderShell();
      host.hold("POST /me/work-status");
      fireEvent.click(rail().getByRole("button", { name: /休息中/ }));
      await waitFor(() => expect(host.held()).toEqual(["POST /me/work-status"]));
      unmount();
      if (handed) await host.release("POST /me/work-status");
      else await host.fail("POST /me/work-status");
      await waitFor(() => expect(onSession).toHaveBeenCalledTimes(handed));
      expect(apiCalls().filter((c) => c === "POST /me/work-status")).toHaveLength(1);
    },
  );
});
