import { act, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import type { FocusRequest } from "./focusRequest";
import { apiCalls, callsOf, fakeHost, makeSession } from "../core/testing/fakeHost";
import { ESTIMATED_ROW_PITCH } from "./list/listWindow";
import { OrdersPage } from "./OrdersPage";

vi.mock("../core/host");

// The first render of a file pays for loading the page's modules; a busy machine needs room.
vi.setConfig({ testTimeout: 20_000 });

type Route = (args: Record<string, unknown>) => unknown;

const FOLLOWING = {
  id: 7,
  orderNo: "QX-7",
  status: "order_following",
  statusLabel: "跟单中",
  origin: "济南",
  dest: "杭州",
  logisticsProgress: "lp_driver_assigned",
  assignedDriver: { phone: "13900139000", name: "赵师傅", plate: "鲁A1" },
};
const PENDING = {
  id: 5,
  orderNo: "QX-5",
  status: "order_pending_accept",
  origin: "青岛",
  dest: "苏州",
};

function listFor(tab: unknown) {
  return { items: tab === "pending_accept" ? [PENDING] : [FOLLOWING] };
}

function serve(routes: Record<string, Route> = {}) {
  fakeHost({
    api_call: (args) => {
      const key = `${String(args.method)} ${String(args.path)}`;
      const route = routes[key];
      if (route) return route(args);
      if (key === "GET /orders") return listFor((args.query as Record<string, string>).tab);
      if (key === "GET /orders/7") return { order: FOLLOWING, followUps: [] };
      if (key === "GET /orders/5") return { order: PENDING, followUps: [] };
      throw "404:未知接口";
    },
  });
}

function renderPage(focus: FocusRequest | null = null, isManager = false) {
  const onFocusHandled = vi.fn();
  const view = render(
    <OrdersPage
      session={makeSession({ isManager })}
      focus={focus}
      onFocusHandled={onFocusHandled}
    />,
  );
  return { onFocusHandled, ...view };
}

function listQueries() {
  return callsOf("api_call")
    .filter((c) => c.path === "/orders")
    .map((c) => c.query);
}

describe("orders page", () => {
  it("reloads at once on a preset, and on the search only with Enter", async () => {
    serve();
    renderPage();
    expect(screen.getAllByRole("tab").map((t) => t.textContent)).toHaveLength(5);
    await screen.findByText("青岛 → 苏州");
    const search = screen.getByPlaceholderText("客户、单号、电话");
    fireEvent.change(search, { target: { value: "138" } });
    expect(listQueries()).toHaveLength(1);
    fireEvent.keyDown(search, { key: "Enter" });
    await waitFor(() => expect(listQueries()).toHaveLength(2));
    expect(listQueries()[1]).toEqual({ tab: "pending_accept", phone: "138", q: "138" });
    fireEvent.click(screen.getByRole("button", { name: "今天" }));
    await waitFor(() => expect(listQueries()).toHaveLength(3));
    expect(listQueries()[2]).toMatchObject({ phone: "138", from: expect.any(String) });
  });

  it("ends on the latest tab's answer when an earlier one arrives late", async () => {
    let releaseFirst: (value: unknown) => void = () => {};
    let calls = 0;
    serve({
      "GET /orders": (args) => {
        calls += 1;
        const answer = listFor((args.query as Record<string, string>).tab);
        return calls === 1
          ? new Promise((resolve) => (releaseFirst = () => resolve(answer)))
          : answer;
      },
    });
    renderPage();
    fireEvent.click(screen.getByRole("tab", { name: "跟单中" }));
    await screen.findByText("济南 → 杭州");
    await act(async () => releaseFirst(undefined));
    expect(screen.queryByText("青岛 → 苏州")).not.toBeInTheDocument();
    expect(screen.getByText("济南 → 杭州")).toBeInTheDocument();
  });

  it("acts on a focus request once and opens the order in 跟单中", async () => {
    serve();
    const { onFocusHandled, rerender } = renderPage({ orderId: 7 });
    await screen.findByRole("heading", { name: "济南 → 杭州" });
    expect(screen.getByRole("tab", { name: "跟单中" })).toHaveAttribute("aria-selected", "true");
    const focus = { orderId: 7 };
    rerender(<OrdersPage session={makeSession()} focus={focus} onFocusHandled={onFocusHandled} />);
    rerender(<OrdersPage session={makeSession()} focus={focus} onFocusHandled={onFocusHandled} />);
    await waitFor(() => expect(onFocusHandled).toHaveBeenCalledTimes(2));
    expect(apiCalls().filter((c) => c === "GET /orders/7")).toHaveLength(2);
  });

  it("accepts an order and lands in 跟单中 with it open and 已接单 shown", async () => {
    serve({ "POST /orders/5/accept": () => ({ order: { ...PENDING, id: 7 } }) });
    renderPage();
    fireEvent.click(await screen.findByText("青岛 → 苏州"));
    fireEvent.click(await screen.findByRole("button", { name: "立即接单" }));
    await screen.findByRole("heading", { name: "济南 → 杭州" });
    expect(screen.getByText("已接单")).toBeInTheDocument();
    expect(screen.getByRole("tab", { name: "跟单中" })).toHaveAttribute("aria-selected", "true");
  });

  it("shows an accept failure and stays in the tab", async () => {
    serve({
      "POST /orders/5/accept": () => {
        throw "400:订单已不在待接单状态";
      },
    });
    renderPage();
    fireEvent.click(await screen.findByText("青岛 → 苏州"));
    fireEvent.click(await screen.findByRole("button", { name: "立即接单" }));
    expect(await screen.findByText("订单已不在待接单状态")).toBeInTheDocument();
    expect(screen.getByRole("tab", { name: "待接单" })).toHaveAttribute("aria-selected", "true");
  });

  it("draws a long list only near the view, pinned first, and walks it with the keys", async () => {
    const many = Array.from({ length: 500 }, (_, i) => ({
      id: 100 + i,
      orderNo: `L-${i}`,
      status: "order_pending_accept",
      origin: `起点${i}`,
      dest: "终点",
      pinned: i === 321,
    }));
    serve({
      "GET /orders": () => ({ items: many }),
      "GET /orders/599": () => ({ order: many[499], followUps: [] }),
    });
    renderPage();
    const cards = async () => Array.from(document.querySelectorAll<HTMLElement>(".order-card"));
    await screen.findByText("起点321 → 终点");
    const drawn = await cards();
    expect(drawn.length).toBeLessThan(30);
    expect(drawn[0].textContent).toContain("起点321");
    expect(drawn.map((c) => c.tabIndex).filter((t) => t === 0)).toHaveLength(1);

    act(() => drawn[0].focus());
    fireEvent.keyDown(drawn[0], { key: "End" });
    const last = screen.getByText("起点499 → 终点").closest("button")!;
    expect(last).toHaveFocus();
    expect(last.tabIndex).toBe(0);
    fireEvent.keyDown(last, { key: "ArrowUp" });
    expect(screen.getByText("起点498 → 终点").closest("button")).toHaveFocus();
    fireEvent.keyDown(document.activeElement!, { key: "ArrowDown" });
    // Only the card holding the focus is drawn so far from the view, so it is a new element.
    const again = screen.getByText("起点499 → 终点").closest("button")!;
    expect(again).toHaveFocus();
    fireEvent.click(again);
    await screen.findByRole("heading", { name: "起点499 → 终点" });
    expect(again).toHaveAttribute("aria-current", "true");
    expect((await cards()).length).toBeLessThan(30);
  });

  it("draws the cards that scrolling brings into view", async () => {
    const many = Array.from({ length: 500 }, (_, i) => ({
      id: 100 + i,
      status: "order_pending_accept",
      origin: `起点${i}`,
      dest: "终点",
    }));
    serve({ "GET /orders": () => ({ items: many }) });
    renderPage();
    await screen.findByText("起点0 → 终点");
    expect(screen.queryByText("起点60 → 终点")).not.toBeInTheDocument();
    // No layout here: the column reports a 500-pixel view scrolled 60 estimated rows down.
    const column = screen.getByRole("region", { name: "订单列表" });
    const list = document.querySelector(".order-cards")!;
    Object.defineProperty(column, "clientHeight", { value: 500 });
    list.getBoundingClientRect = () => ({ top: -60 * ESTIMATED_ROW_PITCH }) as DOMRect;
    fireEvent.scroll(column);
    expect(await screen.findByText("起点60 → 终点")).toBeInTheDocument();
    expect(screen.queryByText("起点1 → 终点")).not.toBeInTheDocument();
  });

  it("shows the list failure and keeps the old list", async () => {
    let fail = false;
    serve({
      "GET /orders": (args) => {
        if (fail) throw "0:";
        return listFor((args.query as Record<string, string>).tab);
      },
    });
    renderPage();
    await screen.findByText("青岛 → 苏州");
    fail = true;
    fireEvent.click(screen.getByRole("button", { name: "刷新" }));
    expect(await screen.findByText("订单加载失败")).toBeInTheDocument();
    expect(screen.getByText("青岛 → 苏州")).toBeInTheDocument();
  });
});

describe("reviews", () => {
  const REVIEW = { id: 3, reviewType: "deal", employeeName: "李晓梅", shipperName: "鲁运" };

  it("rejects with a reason, then shows the placeholder and reloads", async () => {
    let pending = [REVIEW, { id: 4 }];
    serve({
      "GET /reviews/pending": () => ({ items: pending }),
      "POST /reviews/3/reject": () => {
        pending = [{ id: 4 }];
        return {};
      },
    });
    renderPage({ reviews: true }, true);
    expect(await screen.findByText("审批 #4")).toBeInTheDocument();
    expect(screen.queryByPlaceholderText("客户、单号、电话")).not.toBeInTheDocument();
    fireEvent.click(screen.getByText("审批 #3"));
    const detail = screen.getByRole("heading", { level: 2, name: "审批 #3" }).parentElement!;
    expect(within(detail).getByText("成交审批")).toBeInTheDocument();
    const reject = within(detail).getByRole("button", { name: "驳回" });
    fireEvent.change(within(detail).getByPlaceholderText("驳回时必填"), {
      target: { value: "  " },
    });
    expect(reject).toBeDisabled();
    fireEvent.change(within(detail).getByPlaceholderText("驳回时必填"), {
      target: { value: "回单不清楚" },
    });
    fireEvent.click(reject);
    expect(await screen.findByText("从左侧选择一条审批")).toBeInTheDocument();
    expect(await screen.findByText("已驳回")).toBeInTheDocument();
    // The list is re-read after the decision: wait for the review to leave it.
    await waitFor(() => expect(screen.queryByText("审批 #3")).not.toBeInTheDocument());
    expect(callsOf("api_call").find((c) => c.path === "/reviews/3/reject")?.body).toEqual({
      type: "deal",
      reason: "回单不清楚",
    });
  });
});
