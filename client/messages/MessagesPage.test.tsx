import { fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { apiCalls, callsOf, fakeHost } from "../core/testing/fakeHost";
import { MessagesPage } from "./MessagesPage";

vi.mock("../core/host");

// The first render of a file pays for loading the page's modules; a busy machine needs room.
vi.setConfig({ testTimeout: 20_000 });

type Routes = Record<string, (args: Record<string, unknown>) => unknown>;

const notifications = () => ({
  items: [
    {
      id: 1,
      title: "新订单待接单",
      body: "临沂→石家庄",
      kind: "todo",
      refType: "order",
      refId: 42,
      isRead: false,
      createdAt: "2026-12-15 09:30:00",
    },
    {
      id: 2,
      title: "",
      categoryLabel: "",
      body: "有新的审批",
      kind: "alert",
      refType: "review",
      isRead: true,
    },
    {
      id: 3,
      title: "线索即将回收",
      category: "shipper_reclaim",
      kind: "alert",
      refType: "order",
      refId: 0,
      isRead: true,
    },
  ],
});

const notices = () => ({
  items: [
    {
      id: 7,
      kind: "announce",
      title: "值班安排",
      body: "轮班",
      authorName: "运营部",
      publishedAt: "2026-12-15 08:00:00",
      seen: 1,
    },
    {
      id: 8,
      kind: "system",
      title: "系统升级",
      authorName: "运营部",
      publishedAt: "2026-12-14 08:00:00",
      seen: true,
    },
  ],
});

const calls = (args: Record<string, unknown>) => ({
  items:
    (args.query as Record<string, string>).scope === "team"
      ? [
          {
            id: 30,
            party: "driver",
            displayName: "王师傅",
            phoneMasked: "139****0002",
            employeeName: "李晓梅",
          },
        ]
      : [
          {
            id: 20,
            party: "shipper",
            displayName: "",
            phoneMasked: "138****0001",
            orderId: 5,
            orderNo: "D5",
            origin: "临沂",
            dest: "石家庄",
            canRedial: true,
            canOpen: true,
            createdAt: "2026-12-15 10:05:00",
          },
          {
            id: 21,
            party: "driver",
            displayName: "赵师傅",
            phoneMasked: "137****0003",
            canRedial: true,
          },
        ],
});

const baseRoutes: Routes = {
  "GET /notifications": notifications,
  "GET /notices": notices,
  "GET /calls/logs": calls,
  "GET /calls/work-phone": () => ({ phone: "138-0000-0009" }),
  "POST /notifications/1/read": () => ({}),
  "POST /notifications/1/delete": () => ({}),
  "POST /notifications/2/delete": () => ({}),
  "POST /notifications/read-all": () => ({}),
  "POST /notifications/clear": () => ({}),
  "POST /notices/read": () => ({}),
  "POST /notices/hide": () => ({}),
  "POST /calls/work-phone": (args) => ({ phone: (args.body as { phone: string }).phone }),
  "POST /calls/logs/20/redial": () => ({ phone: "13800000001" }),
  "POST /calls/logs/21/redial": () => ({ phone: "123456" }),
};

function renderPage(overrides: Routes = {}, isManager = false) {
  const routes = { ...baseRoutes, ...overrides };
  fakeHost({
    api_call: (args) => {
      const route = routes[`${String(args.method)} ${String(args.path)}`];
      if (!route) throw "404:未知接口";
      return route(args);
    },
  });
  const jumps = { openOrder: vi.fn(), openReviews: vi.fn(), openLeads: vi.fn() };
  render(<MessagesPage isManager={isManager} {...jumps} />);
  return jumps;
}

const list = () => within(document.querySelector(".msg-list") as HTMLElement);
const row = (text: string) => list().getByText(text).closest("li")!;
/** The row once its list has loaded. */
const findRow = (text: string) => waitFor(() => row(text));
const pane = () => within(document.querySelector(".msg-pane") as HTMLElement);

function fail(text: string) {
  return () => {
    throw text;
  };
}

function showTab(name: string) {
  fireEvent.click(screen.getByRole("tab", { name }));
}

afterEach(() => vi.clearAllMocks());

describe("通知", () => {
  it("lists notifications with their tags and opens one, marking it read", async () => {
    renderPage();
    expect(within(await findRow("新订单待接单")).getByText("未读")).toBeInTheDocument();
    expect(callsOf("api_call")[0].query).toEqual({ limit: "80" });
    expect(
      within(row("有新的审批")).getByText("提醒", { selector: ".msg-row-title" }),
    ).toBeInTheDocument();
    expect(screen.getByText("选择一条通知")).toBeInTheDocument();
    fireEvent.keyDown(row("新订单待接单"), { key: "Enter" });
    expect(await within(row("新订单待接单")).findByText("待办")).toBeInTheDocument();
    expect(pane().getByText("提醒 · 待办")).toBeInTheDocument();
    expect(apiCalls()).toContain("POST /notifications/1/read");
  });

  it("leaves a notification unread and says nothing when the read call fails", async () => {
    renderPage({ "POST /notifications/1/read": fail("500:服务器忙") });
    fireEvent.click(await findRow("新订单待接单"));
    await waitFor(() => expect(apiCalls()).toContain("POST /notifications/1/read"));
    expect(within(row("新订单待接单")).getByText("未读")).toBeInTheDocument();
    expect(screen.queryByRole("alert")).not.toBeInTheDocument();
    expect(pane().getByRole("heading", { name: "新订单待接单" })).toBeInTheDocument();
  });

  it.each([
    ["新订单待接单", ["打开订单", "删除这条"]],
    ["有新的审批", ["去审批", "删除这条"]],
    ["线索即将回收", ["去跟进", "删除这条"]],
  ])("the detail of %j offers %j", async (text, buttons) => {
    const jumps = renderPage();
    fireEvent.click(await findRow(text));
    await waitFor(() =>
      expect(
        pane()
          .getAllByRole("button")
          .map((b) => b.textContent),
      ).toEqual(buttons),
    );
    fireEvent.click(pane().getByRole("button", { name: buttons[0] }));
    expect(
      jumps.openOrder.mock.calls.concat(jumps.openReviews.mock.calls, jumps.openLeads.mock.calls),
    ).toEqual([{ 打开订单: [42], 去审批: [], 去跟进: ["a"] }[buttons[0]]]);
  });

  it("deletes from the row without opening it, and from the detail", async () => {
    renderPage();
    fireEvent.click(within(await findRow("新订单待接单")).getByRole("button", { name: "删除" }));
    await waitFor(() => expect(screen.queryByText("新订单待接单")).not.toBeInTheDocument());
    expect(apiCalls()).not.toContain("POST /notifications/1/read");
    fireEvent.click(row("有新的审批"));
    fireEvent.click(pane().getByRole("button", { name: "删除这条" }));
    await waitFor(() => expect(screen.queryByText("有新的审批")).not.toBeInTheDocument());
    expect(screen.getByText("选择一条通知")).toBeInTheDocument();
  });

  it.each([
    ["500:通知不存在", "通知不存在"],
    ["0:", "删除失败"],
  ])("a failed delete (%j) shows %j and keeps the row", async (failure, shown) => {
    renderPage({ "POST /notifications/1/delete": fail(failure) });
    fireEvent.click(within(await findRow("新订单待接单")).getByRole("button", { name: "删除" }));
    expect(await screen.findByRole("alert")).toHaveTextContent(shown);
    expect(row("新订单待接单")).toBeInTheDocument();
  });

  it("marks all read and clears all; failures of either change nothing", async () => {
    renderPage();
    await findRow("新订单待接单");
    fireEvent.click(screen.getByRole("button", { name: "全部已读" }));
    await waitFor(() => expect(screen.queryByText("未读")).not.toBeInTheDocument());
    fireEvent.click(screen.getByRole("button", { name: "清空" }));
    expect(await screen.findByText("没有通知")).toBeInTheDocument();

    vi.clearAllMocks();
    renderPage({
      "POST /notifications/read-all": fail("500:忙"),
      "POST /notifications/clear": fail("500:忙"),
    });
    const page = within(screen.getAllByRole("tablist")[1].parentElement!);
    await page.findByText("未读");
    fireEvent.click(page.getByRole("button", { name: "全部已读" }));
    fireEvent.click(page.getByRole("button", { name: "清空" }));
    await waitFor(() =>
      expect(apiCalls()).toEqual(
        expect.arrayContaining(["POST /notifications/read-all", "POST /notifications/clear"]),
      ),
    );
    expect(page.getByText("未读")).toBeInTheDocument();
    expect(page.queryByRole("alert")).not.toBeInTheDocument();
  });

  it("shows a failed load in the banner", async () => {
    renderPage({ "GET /notifications": fail("0:") });
    expect(await screen.findByRole("alert")).toHaveTextContent("加载失败");
    expect(await screen.findByText("没有通知")).toBeInTheDocument();
  });
});

describe("公告", () => {
  it("marks announcements seen on opening and hides one", async () => {
    renderPage();
    showTab("公告");
    await findRow("值班安排");
    expect(screen.queryByRole("button", { name: "全部已读" })).not.toBeInTheDocument();
    expect(screen.getByText("运营部 2026-12-15 08:00 · 未读")).toBeInTheDocument();
    expect(within(row("系统升级")).getByText("系统消息")).toBeInTheDocument();
    fireEvent.click(row("值班安排"));
    expect(await screen.findByText("运营部 2026-12-15 08:00")).toBeInTheDocument();
    expect(pane().getByText("公告 · 运营部 · 2026-12-15 08:00")).toBeInTheDocument();
    expect(callsOf("api_call").find((c) => c.path === "/notices/read")?.body).toEqual({
      id: 7,
      deviceId: "dev-1",
    });
    fireEvent.click(pane().getByRole("button", { name: "不再显示" }));
    await waitFor(() => expect(screen.queryByText("值班安排")).not.toBeInTheDocument());
    expect(screen.getByText("选择一条公告")).toBeInTheDocument();
  });

  it("a failed hide shows the fallback", async () => {
    renderPage({ "POST /notices/hide": fail("0:") });
    showTab("公告");
    fireEvent.click(await findRow("系统升级"));
    fireEvent.click(pane().getByRole("button", { name: "不再显示" }));
    expect(await screen.findByRole("alert")).toHaveTextContent("隐藏失败");
  });
});

describe("通话", () => {
  it("loads the calls and the work phone; a non-manager gets only the party filters", async () => {
    renderPage();
    showTab("通话");
    expect(within(await findRow("138****0001")).getByText("未知联系人")).toBeInTheDocument();
    await waitFor(() =>
      expect(screen.getByPlaceholderText("登记用来核对是谁在联系客户")).toHaveValue("13800000009"),
    );
    expect(screen.queryByRole("button", { name: "团队通话" })).not.toBeInTheDocument();
    expect(screen.getByText("D5 · 临沂 → 石家庄 2026-12-15 10:05")).toBeInTheDocument();
    fireEvent.click(screen.getByRole("button", { name: "司机" }));
    expect(screen.queryByText("138****0001")).not.toBeInTheDocument();
    expect(screen.getByText("赵师傅")).toBeInTheDocument();
    expect(callsOf("api_call").find((c) => c.path === "/calls/logs")?.query).toEqual({
      scope: "mine",
      limit: "200",
    });
  });

  it("a manager switches to the team's calls, which reloads and clears the selection", async () => {
    renderPage({}, true);
    showTab("通话");
    fireEvent.click(await findRow("赵师傅"));
    expect(pane().getByRole("heading", { name: "赵师傅" })).toBeInTheDocument();
    fireEvent.click(screen.getByRole("button", { name: "团队通话" }));
    expect(await screen.findByText("139****0002 · 李晓梅")).toBeInTheDocument();
    expect(screen.getByText("选择一条通话")).toBeInTheDocument();
    expect(
      callsOf("api_call")
        .filter((c) => c.path === "/calls/logs")
        .map((c) => c.query),
    ).toEqual([
      { scope: "mine", limit: "200" },
      { scope: "team", limit: "200" },
    ]);
  });

  it("saves only the digits of the work phone and confirms", async () => {
    renderPage();
    showTab("通话");
    const field = screen.getByPlaceholderText("登记用来核对是谁在联系客户");
    await waitFor(() => expect(field).toHaveValue("13800000009"));
    fireEvent.change(field, { target: { value: "手机 139-0000-0002" } });
    fireEvent.click(screen.getByRole("button", { name: "保存号码" }));
    expect(await screen.findByRole("status")).toHaveTextContent("工作手机已保存");
    expect(callsOf("api_call").find((c) => c.method === "POST")?.body).toEqual({
      phone: "13900000002",
    });
    await waitFor(() => expect(field).toHaveValue("13900000002"));
  });

  it("keeps what was typed when the backend refuses the work phone", async () => {
    renderPage({ "POST /calls/work-phone": fail("400:工作手机号不对") });
    showTab("通话");
    const field = screen.getByPlaceholderText("登记用来核对是谁在联系客户");
    await waitFor(() => expect(field).toHaveValue("13800000009"));
    fireEvent.change(field, { target: { value: "12345" } });
    fireEvent.submit(field);
    expect(await screen.findByRole("alert")).toHaveTextContent("工作手机号不对");
    expect(field).toHaveValue("12345");
  });

  it.each([
    ["138****0001", "已复制 13800000001", null, "13800000001"],
    ["赵师傅", null, "没有可回拨的号码", undefined],
  ])("calling back %j", async (text, confirmed, error, copied) => {
    const writeText = vi.fn().mockResolvedValue(undefined);
    Object.defineProperty(navigator, "clipboard", { value: { writeText }, configurable: true });
    const jumps = renderPage();
    showTab("通话");
    fireEvent.click(await findRow(text));
    fireEvent.click(pane().getByRole("button", { name: "复制号码" }));
    if (confirmed) expect(await screen.findByRole("status")).toHaveTextContent(confirmed);
    if (error) expect(await screen.findByRole("alert")).toHaveTextContent(error);
    expect(writeText.mock.calls[0]?.[0]).toBe(copied);
    const open = pane().queryByRole("button", { name: "打开订单" });
    if (open) {
      fireEvent.click(open);
      expect(jumps.openOrder).toHaveBeenCalledWith(5);
    }
  });
});
