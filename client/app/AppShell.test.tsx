import { act, fireEvent, render, screen, within } from "@testing-library/react";
import { useEffect } from "react";
import { DesktopLockedProvider } from "../account/lock/desktopLocked";
import { loadSession, saveSession } from "../core/session";
import { apiCalls, callsOf, fakeHost, makeSession } from "../core/testing/fakeHost";
import { AppShell } from "./AppShell";
import type { LeadReturnWarningProps } from "../contacts/leads/LeadReturnWarning";
import type { MessagesPageProps } from "../messages/MessagesPage";
import type { NoticePopupProps } from "../messages/NoticePopup";

vi.mock("../core/host");

// Pages and popups that expose what the shell hands them.
vi.mock("./pageSlots", () => ({
  OrdersPage: ({ focus }: { focus: unknown }) => <p>订单页 {JSON.stringify(focus)}</p>,
  WorkbenchPage: ({ leadJump }: { leadJump: unknown }) => (
    <p>工作台页 {JSON.stringify(leadJump)}</p>
  ),
  MessagesPage: ({ openOrder, openLeads, openReviews }: MessagesPageProps) => (
    <div>
      <button onClick={() => openOrder(42)}>打开订单</button>
      <button onClick={() => openLeads("z")}>去跟进</button>
      <button onClick={openReviews}>去审核</button>
    </div>
  ),
  MinePage: () => <p>我的页</p>,
}));

const popups = vi.hoisted(() => ({ noticesDone: false, warningShows: false }));

vi.mock("./popupSlots", () => ({
  NoticePopup: ({ onDone }: NoticePopupProps) => {
    useEffect(() => {
      if (popups.noticesDone) onDone();
    }, [onDone]);
    return <p>公告弹窗</p>;
  },
  LeadReturnWarning: ({ onVisibleChange }: LeadReturnWarningProps) => {
    useEffect(() => onVisibleChange(popups.warningShows), [onVisibleChange]);
    return popups.warningShows ? <p>线索回收提醒</p> : null;
  },
  AppointmentDuePopup: () => <p>预约到期弹窗</p>,
}));

type Routes = Record<string, (body: Record<string, unknown>) => unknown>;

function renderShell(routes: Routes, { locked = false, session = makeSession() } = {}) {
  fakeHost({
    api_call: (args) => {
      const route = routes[`${String(args.method)} ${String(args.path)}`];
      if (!route) throw "404:未知接口";
      return route((args.body ?? {}) as Record<string, unknown>);
    },
  });
  const onSession = vi.fn();
  const view = render(<AppShell session={session} onSession={onSession} onLogout={vi.fn()} />, {
    wrapper: ({ children }) => (
      <DesktopLockedProvider value={locked}>{children}</DesktopLockedProvider>
    ),
  });
  return { onSession, ...view };
}

const rail = () => within(screen.getByRole("navigation"));

async function advance(ms: number) {
  await act(async () => {
    await vi.advanceTimersByTimeAsync(ms);
    // Let chains of host calls (seal, then save) finish inside act.
    for (let i = 0; i < 3; i++) await vi.advanceTimersByTimeAsync(0);
  });
}

beforeEach(() => {
  vi.useFakeTimers();
  localStorage.clear();
  popups.noticesDone = false;
  popups.warningShows = false;
});

afterEach(() => {
  vi.useRealTimers();
  vi.clearAllMocks();
});

describe("badges", () => {
  it("polls at once and every 30 seconds, keeping the counts through a failure", async () => {
    const answers: (() => unknown)[] = [
      () => ({ messageBadge: 3, workbenchBadge: 100, pendingAcceptCount: 99 }),
      () => {
        throw "0:网络连接失败，请稍后再试";
      },
      () => ({ messageBadge: 0, workbenchBadge: 1, pendingAcceptCount: 0 }),
    ];
    const { unmount } = renderShell({ "GET /me/badges": () => answers.shift()?.() });
    await advance(0);
    const orders = () => rail().getByRole("button", { name: /订单/ });
    expect(orders()).toHaveTextContent("99");
    expect(rail().getByRole("button", { name: /工作台/ })).toHaveTextContent("99+");
    expect(rail().getByRole("button", { name: /消息/ })).toHaveTextContent("3");
    await advance(30_000);
    expect(orders()).toHaveTextContent("99");
    await advance(30_000);
    expect(orders()).toHaveTextContent(/^订单$/);
    expect(rail().getByRole("button", { name: /消息/ })).toHaveTextContent(/^消息$/);
    expect(apiCalls()).toEqual(["GET /me/badges", "GET /me/badges", "GET /me/badges"]);
    unmount();
    await advance(90_000);
    expect(apiCalls()).toHaveLength(3);
  });
});

describe("work status", () => {
  it.each([
    ["accepting", "接单中", {}, "resting", "休息中"],
    ["resting", "休息中", {}, "accepting", "接单中"],
    ["resting", "休息中", { workStatus: "resting" }, "accepting", "休息中"],
  ])(
    "from %s (%s) with answer %j sends %s and then shows %s",
    async (from, label, answer, sent, shown) => {
      const session = makeSession({ workStatus: from, displayName: "" });
      const { onSession, rerender } = renderShell(
        { "GET /me/badges": () => ({}), "POST /me/work-status": () => answer },
        { session },
      );
      await saveSession(session);
      await advance(0);
      const toggle = rail().getByRole("button", { name: new RegExp(label) });
      expect(toggle).toHaveTextContent(`${label}zhangsan`);
      fireEvent.click(toggle);
      await advance(0);
      expect(callsOf("api_call").find((c) => c.path === "/me/work-status")?.body).toEqual({
        workStatus: sent,
      });
      const updated = onSession.mock.calls[0][0];
      rerender(<AppShell session={updated} onSession={onSession} onLogout={vi.fn()} />);
      expect(rail().getByRole("button", { name: new RegExp(shown) })).toBeInTheDocument();
      expect(await loadSession()).toEqual(updated);
    },
  );

  it("shows the failure under the toggle until the next success", async () => {
    let fail = true;
    const { onSession } = renderShell({
      "GET /me/badges": () => ({}),
      "POST /me/work-status": () => {
        if (fail) throw "0:";
        return {};
      },
    });
    fireEvent.click(rail().getByRole("button", { name: /接单中/ }));
    await advance(0);
    expect(rail().getByRole("alert")).toHaveTextContent("切换失败");
    expect(onSession).not.toHaveBeenCalled();
    fail = false;
    fireEvent.click(rail().getByRole("button", { name: /接单中/ }));
    await advance(0);
    expect(rail().queryByRole("alert")).not.toBeInTheDocument();
  });
});

describe("navigation", () => {
  it("starts on the orders page and hands the jumps to their pages", async () => {
    renderShell({ "GET /me/badges": () => ({}) });
    await advance(0);
    expect(screen.getByText("订单页 null")).toBeInTheDocument();
    fireEvent.click(rail().getByRole("button", { name: "消息" }));
    fireEvent.click(screen.getByRole("button", { name: "打开订单" }));
    expect(screen.getByText('订单页 {"orderId":42}')).toBeInTheDocument();
    fireEvent.click(rail().getByRole("button", { name: "消息" }));
    fireEvent.click(screen.getByRole("button", { name: "去审核" }));
    expect(screen.getByText('订单页 {"reviews":true}')).toBeInTheDocument();
    fireEvent.click(rail().getByRole("button", { name: "消息" }));
    fireEvent.click(screen.getByRole("button", { name: "去跟进" }));
    expect(
      screen.getByText('工作台页 {"channel":"a","scope":"returning","leadId":null,"focusId":null}'),
    ).toBeInTheDocument();
    expect(rail().getByRole("button", { name: "工作台" })).toHaveAttribute("aria-current", "page");
  });

  it("locks from the rail through the window event", async () => {
    const locks = vi.fn();
    window.addEventListener("qx-manual-lock", locks);
    renderShell({ "GET /me/badges": () => ({}) });
    await advance(0);
    fireEvent.click(rail().getByRole("button", { name: "锁屏" }));
    window.removeEventListener("qx-manual-lock", locks);
    expect(locks).toHaveBeenCalledTimes(1);
  });
});

describe("start-up popups", () => {
  it.each([
    ["notices still showing", { noticesDone: false, warningShows: false }, false, [false, false]],
    ["the warning showing", { noticesDone: true, warningShows: true }, false, [true, false]],
    ["the warning closed", { noticesDone: true, warningShows: false }, false, [false, true]],
    ["the desktop locked", { noticesDone: true, warningShows: true }, true, [false, false]],
  ])("with %s", async (_name, state, locked, [warning, due]) => {
    Object.assign(popups, state);
    renderShell({ "GET /me/badges": () => ({}) }, { locked });
    await advance(0);
    expect(screen.getByText("公告弹窗")).toBeInTheDocument();
    expect(screen.queryByText("线索回收提醒") !== null).toBe(warning);
    expect(screen.queryByText("预约到期弹窗") !== null).toBe(due);
  });
});
