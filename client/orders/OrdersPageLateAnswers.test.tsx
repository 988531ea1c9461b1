// The orders page and its detail when answers come late, out of order or twice: each case plays
// presses, switches and answers in one order and checks what the screen and the calls show.
import { fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { apiCalls } from "../core/testing/fakeHost";
import { heldAnswers, type HeldAnswers } from "../core/testing/heldAnswers";
import { makeSession } from "../core/testing/fakeHost";
import { OrdersPage } from "./OrdersPage";

vi.mock("../core/host");

// The first render of a file pays for loading the page's modules; a busy machine needs room.
vi.setConfig({ testTimeout: 20_000 });

const following = (id: number, origin: string) => ({
  id,
  orderNo: `QX-${id}`,
  status: "order_following",
  origin,
  dest: "杭州",
  logisticsProgress: "lp_driver_assigned",
  assignedDriver: { phone: "13900139000", name: "赵师傅", plate: "鲁A1" },
});
const A = following(7, "济南");
const B = following(8, "青岛");
const PENDING = {
  id: 5,
  orderNo: "QX-5",
  status: "order_pending_accept",
  origin: "烟台",
  dest: "苏州",
};

function serve(): HeldAnswers {
  return heldAnswers({
    "GET /orders": (args) => ({
      items: (args.query as { tab: string }).tab === "pending_accept" ? [PENDING] : [A, B],
    }),
    "GET /orders/7": () => ({ order: A, followUps: [] }),
    "GET /orders/8": () => ({ order: B, followUps: [] }),
    "GET /orders/5": () => ({ order: PENDING, followUps: [] }),
    "POST /orders/7/mark": () => ({}),
    "POST /orders/7/invalid-source": () => ({}),
    "POST /orders/5/accept": () => ({ order: { ...PENDING, status: "order_following" } }),
  });
}

const heading = () => screen.queryByRole("heading", { level: 2 })?.textContent ?? "";
const callsAfter = (count: number) => apiCalls().slice(count);

async function openFollowing(id: 7 | 8) {
  fireEvent.click(
    await screen.findByText(id === 7 ? "济南 → 杭州" : "青岛 → 杭州", { selector: "*:not(h2)" }),
  );
  await waitFor(() => expect(heading()).toBe(id === 7 ? "济南 → 杭州" : "青岛 → 杭州"));
}

async function renderFollowing() {
  const host = serve();
  const view = render(
    <OrdersPage session={makeSession()} focus={null} onFocusHandled={() => {}} />,
  );
  fireEvent.click(screen.getByRole("tab", { name: "跟单中" }));
  await openFollowing(7);
  return { host, view };
}

function press(name: string) {
  fireEvent.click(
    within(screen.getByRole("article", { name: "订单详情" })).getByRole("button", { name }),
  );
}

describe("orders page with late answers", () => {
  it.each([
    ["success", true],
    ["failure", false],
  ])(
    "an action's %s after a switch to another order lands nowhere; what is shown is re-read",
    async (_name, succeeds) => {
      const { host } = await renderFollowing();
      host.hold("POST /orders/7/mark");
      press("锁单");
      await openFollowing(8);
      const before = apiCalls().length;
      if (succeeds) await host.release("POST /orders/7/mark");
      else await host.fail("POST /orders/7/mark", { text: "409:订单已被锁定" });

      expect(heading()).toBe("青岛 → 杭州");
      expect(screen.queryByText("已锁单")).not.toBeInTheDocument();
      expect(screen.queryByText("订单已被锁定")).not.toBeInTheDocument();
      // The re-read after a success is of order B and its list, never of order A.
      await waitFor(() =>
        expect(callsAfter(before)).toEqual(succeeds ? ["GET /orders/8", "GET /orders"] : []),
      );
    },
  );

  it("sends an action once per press of an idle button, and only for the order it was pressed on", async () => {
    const { host } = await renderFollowing();
    host.hold("POST /orders/7/mark");
    press("锁单");
    press("锁单");
    await waitFor(() => expect(host.held()).toEqual(["POST /orders/7/mark"]));
    // Order B is idle: its buttons work while A's call runs.
    await openFollowing(8);
    expect(screen.getByRole("button", { name: "锁单" })).toBeEnabled();
    await host.release("POST /orders/7/mark");
    await openFollowing(7);
    host.answerAtOnce();
    press("锁单");
    await screen.findByText("已锁单");
    expect(apiCalls().filter((c) => c === "POST /orders/7/mark")).toHaveLength(2);
  });

  it("keeps what was typed for one order off another", async () => {
    await renderFollowing();
    fireEvent.change(screen.getByLabelText("下次联系"), { target: { value: "2024-05-11T09:00" } });
    fireEvent.change(screen.getByPlaceholderText("写这次沟通的结果"), {
      target: { value: "货主说明天装" },
    });
    await openFollowing(8);
    expect(screen.getByLabelText("下次联系")).toHaveValue("");
    expect(screen.getByPlaceholderText("写这次沟通的结果")).toHaveValue("");
    expect(screen.getByRole("button", { name: "标记已联系" })).toBeDisabled();
  });

  it.each([
    ["in order", ["GET /orders/7", "GET /orders/8"]],
    ["out of order", ["GET /orders/8", "GET /orders/7"]],
  ])("ends on the order opened last when the opens answer %s", async (_name, order) => {
    const { host } = await renderFollowing();
    await openFollowing(8);
    host.hold("GET /orders/7", "GET /orders/8");
    fireEvent.click(screen.getByText("济南 → 杭州", { selector: "*:not(h2)" }));
    fireEvent.click(screen.getByText("青岛 → 杭州", { selector: "*:not(h2)" }));
    for (const name of order) await host.release(name);
    expect(heading()).toBe("青岛 → 杭州");
  });

  it("keeps an older list failure off a newer list", async () => {
    const host = serve();
    host.hold("GET /orders");
    render(<OrdersPage session={makeSession()} focus={null} onFocusHandled={() => {}} />);
    fireEvent.click(screen.getByRole("tab", { name: "跟单中" }));
    await host.release("GET /orders", { newest: true });
    await host.fail("GET /orders");
    expect(await screen.findByText("济南 → 杭州")).toBeInTheDocument();
    expect(screen.queryByText("服务器错误")).not.toBeInTheDocument();
    expect(screen.queryByText("订单加载失败")).not.toBeInTheDocument();
  });

  it("does not pull the user back to an order accepted after they moved on", async () => {
    const host = serve();
    render(<OrdersPage session={makeSession()} focus={null} onFocusHandled={() => {}} />);
    fireEvent.click(await screen.findByText("烟台 → 苏州"));
    await waitFor(() => expect(heading()).toBe("烟台 → 苏州"));
    host.hold("POST /orders/5/accept");
    press("立即接单");
    fireEvent.click(screen.getByRole("tab", { name: "跟单中" }));
    await openFollowing(8);
    const before = apiCalls().length;
    await host.release("POST /orders/5/accept");
    expect(heading()).toBe("青岛 → 杭州");
    expect(screen.queryByText("已接单")).not.toBeInTheDocument();
    // The list shown now is read again: the accepted order has left 待接单 and joined 跟单中.
    await waitFor(() => expect(callsAfter(before)).toEqual(["GET /orders"]));
  });

  it("sends nothing once the page has gone", async () => {
    const { host, view } = await renderFollowing();
    host.hold("POST /orders/7/mark", "GET /orders");
    press("锁单");
    fireEvent.click(screen.getByRole("button", { name: "刷新" }));
    await waitFor(() => expect(host.held()).toHaveLength(2));
    view.unmount();
    const before = apiCalls().length;
    await host.release("POST /orders/7/mark");
    await host.release("GET /orders");
    expect(callsAfter(before)).toEqual([]);
  });
});

describe("correction dialog with late answers", () => {
  it("sends once, relabels only the pressed button, and closes when the answer comes", async () => {
    const { host } = await renderFollowing();
    press("纠错");
    const dialog = await screen.findByRole("dialog", { name: "提交纠错" });
    host.hold("POST /orders/7/invalid-source");
    fireEvent.click(within(dialog).getByRole("button", { name: "提交" }));
    fireEvent.click(within(dialog).getByRole("button", { name: "提交中…" }));
    expect(within(dialog).getByRole("button", { name: "提交中…" })).toBeDisabled();
    await host.release("POST /orders/7/invalid-source");
    expect(apiCalls().filter((c) => c === "POST /orders/7/invalid-source")).toHaveLength(1);
    expect(screen.queryByRole("dialog", { name: "提交纠错" })).not.toBeInTheDocument();
    await waitFor(() => expect(apiCalls().slice(-2)).toEqual(["GET /orders/7", "GET /orders"]));
  });

  it.each([
    ["success", true],
    ["failure", false],
  ])(
    "a %s after the dialog was left does not touch the dialog opened since",
    async (_name, succeeds) => {
      const { host } = await renderFollowing();
      press("纠错");
      const dialog = await screen.findByRole("dialog", { name: "提交纠错" });
      host.hold("POST /orders/7/invalid-source");
      fireEvent.click(within(dialog).getByRole("button", { name: "提交" }));
      fireEvent.click(within(dialog).getByRole("button", { name: "关闭" }));
      press("联系结果");
      await screen.findByRole("dialog", { name: /联系结果|王|货主/ });
      if (succeeds) await host.release("POST /orders/7/invalid-source");
      else await host.fail("POST /orders/7/invalid-source", { text: "400:已有待审纠错" });
      expect(screen.getByText("记下这通电话的结果")).toBeInTheDocument();
      expect(screen.queryByText("已有待审纠错")).not.toBeInTheDocument();
    },
  );
});
