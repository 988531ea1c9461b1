import { fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import type { AddressBookScreenProps } from "../contacts/addressBook/AddressBookScreen";
import type { LeadPoolScreenProps } from "../contacts/leads/LeadPoolScreen";
import type { LeadStart } from "../contacts/leads/leadStart";
import { apiCalls, fakeHost, makeSession } from "../core/testing/fakeHost";
import { WorkbenchPage } from "./WorkbenchPage";

vi.mock("../core/host");

vi.mock("../contacts/leads/LeadPoolScreen", () => ({
  LeadPoolScreen: ({ start, onBack }: LeadPoolScreenProps) => (
    <div>
      <p>线索池 {JSON.stringify(start)}</p>
      <button onClick={onBack}>返回</button>
    </div>
  ),
}));

vi.mock("../contacts/addressBook/AddressBookScreen", () => ({
  AddressBookScreen: ({ focusContactId, isManager }: AddressBookScreenProps) => (
    <p>
      通讯录页 {String(focusContactId)} {String(isManager)}
    </p>
  ),
}));

type Routes = Record<string, unknown>;

afterEach(() => vi.clearAllMocks());

const TODOS = {
  items: [
    { id: "booked-17", title: "赵老板回访", tag: "即将收回", detail: "赵老板", whenText: "今天" },
    { id: "claim-5", title: "认领新线索" },
    { id: "lead-6", title: "第三条线索" },
    { id: "appt-9", title: "约了钱总", lane: "contact" },
    { id: "x-12", title: "订单 12 待跟进", lane: "other" },
    { id: "remind", title: "整理单据", lane: "other" },
  ],
  leadCount: 10,
  leadBadge: 120,
  contactBadge: 3,
};

const REVIEWS = {
  items: [{ id: 3, reviewType: "deal", orderNo: "D-3", employeeName: "张伟", summary: "成交" }],
};

const HOME_ROUTES: Routes = {
  "GET /me/work-done": {
    today: { leads: 2, deals: 1, corrections: 0, total: 3 },
    week: { total: 9 },
  },
  "GET /me/todos": TODOS,
  "GET /memos": { items: [{ id: 1, text: "给赵总回电话" }] },
  "GET /reviews/pending": REVIEWS,
};

function renderPage(
  routes: Routes = HOME_ROUTES,
  { isManager = false, leadJump = null as LeadStart | null } = {},
) {
  fakeHost({
    api_call: (args) => {
      const key = `${String(args.method)} ${String(args.path)}`;
      if (!(key in routes)) throw "500:服务器开小差了";
      return routes[key];
    },
  });
  const shell = {
    onLeadJumpHandled: vi.fn(),
    openOrder: vi.fn(),
    openFollowing: vi.fn(),
    openReviews: vi.fn(),
  };
  const view = render(
    <WorkbenchPage session={makeSession({ isManager })} leadJump={leadJump} {...shell} />,
  );
  return { ...shell, ...view };
}

const board = () => screen.getByRole("heading", { name: "待办" }).closest("section")!;

describe("workbench home", () => {
  it("shows work done per period, the board, the memo card and the modules", async () => {
    renderPage();
    expect(await screen.findByText("给赵总回电话")).toBeInTheDocument();
    const tiles = () =>
      [...document.querySelectorAll(".stat-tile-value")].map((tile) => tile.textContent);
    // Each area has a load of its own: wait for each, not for a neighbour.
    await waitFor(() => expect(tiles()).toEqual(["2", "1", "0", "3"]));
    fireEvent.click(screen.getByRole("button", { name: "本周" }));
    expect(tiles()).toEqual(["0", "0", "0", "9"]);

    expect(within(board()).getByRole("tab", { name: "线索 10" })).toHaveAttribute(
      "aria-selected",
      "true",
    );
    expect(await within(board()).findByText("即将收回")).toHaveClass("warn");
    expect(within(board()).getByText("赵老板 · 今天")).toBeInTheDocument();
    expect(within(board()).queryByText("第三条线索")).not.toBeInTheDocument();
    expect(
      within(board()).getByRole("button", { name: "查看全部 · 还有 7 条" }),
    ).toBeInTheDocument();
    expect(within(board()).queryByRole("tab", { name: /待我审批/ })).not.toBeInTheDocument();

    const titles = () =>
      [...document.querySelectorAll(".module-tile-title")].map((t) => t.textContent);
    await waitFor(() =>
      expect(titles()).toEqual(["货主线索99+", "业绩", "知识库", "通讯录3", "备忘录", "打卡"]),
    );
    expect(apiCalls()).not.toContain("GET /reviews/pending");
  });

  it("leaves areas empty when the loads fail", async () => {
    renderPage({});
    expect(await screen.findByText("这个板块没有待办")).toBeInTheDocument();
    expect(screen.getAllByText("—")).toHaveLength(4);
    expect(screen.queryByText("还没有备忘")).not.toBeInTheDocument();
    expect(screen.queryByRole("alert")).not.toBeInTheDocument();
  });

  it("gives managers the review tab and the team tile with its badge", async () => {
    renderPage(HOME_ROUTES, { isManager: true });
    const tab = await within(board()).findByRole("tab", { name: "待我审批 1" });
    fireEvent.click(tab);
    expect(within(board()).getByText("D-3")).toBeInTheDocument();
    expect(within(board()).getByText("成交")).toBeInTheDocument();
    expect(document.querySelector(".module-tile-title")).toHaveTextContent("团队管理1");
  });

  it("says when there are no memos yet", async () => {
    renderPage({ ...HOME_ROUTES, "GET /memos": { items: [] } });
    expect(await screen.findByText("还没有备忘")).toBeInTheDocument();
  });
});

describe("opening to-dos", () => {
  it.each([
    [
      "赵老板回访",
      "线索池 " + JSON.stringify({ channel: "a", scope: "followed", leadId: 17, focusId: null }),
    ],
    [
      "认领新线索",
      "线索池 " + JSON.stringify({ channel: "a1", scope: "open", leadId: null, focusId: null }),
    ],
  ])("%s opens the lead pool where it belongs", async (title, shown) => {
    renderPage();
    fireEvent.click(await screen.findByText(title));
    expect(screen.getByText(shown)).toBeInTheDocument();
  });

  it("opens the address book, an order, the following tab and the reviews", async () => {
    const { openOrder, openFollowing, openReviews } = renderPage(HOME_ROUTES, { isManager: true });
    fireEvent.click(await within(board()).findByRole("tab", { name: "其他 2" }));
    fireEvent.click(screen.getByText("订单 12 待跟进"));
    expect(openOrder).toHaveBeenCalledWith(12);
    fireEvent.click(screen.getByText("整理单据"));
    expect(openFollowing).toHaveBeenCalledTimes(1);
    fireEvent.click(within(board()).getByRole("tab", { name: "待我审批 1" }));
    fireEvent.click(screen.getByText("D-3"));
    expect(openReviews).toHaveBeenCalledTimes(1);
    fireEvent.click(within(board()).getByRole("tab", { name: "通讯录 1" }));
    fireEvent.click(screen.getByText("约了钱总"));
    expect(screen.getByText("通讯录页 null true")).toBeInTheDocument();
  });

  it("opens the lead pool when the shell hands over a jump, and clears it", async () => {
    const start: LeadStart = { channel: "c", scope: "returning", leadId: null, focusId: null };
    const { onLeadJumpHandled } = renderPage(HOME_ROUTES, { leadJump: start });
    expect(screen.getByText(`线索池 ${JSON.stringify(start)}`)).toBeInTheDocument();
    expect(onLeadJumpHandled).toHaveBeenCalled();
    expect(apiCalls()).not.toContain("GET /me/work-done");
  });
});

describe("lane view", () => {
  it("lists the whole lane and opens the module at its defaults for the rest", async () => {
    renderPage();
    fireEvent.click(await screen.findByRole("button", { name: "查看全部 · 还有 7 条" }));
    expect(screen.getByRole("heading", { name: "线索待办" })).toBeInTheDocument();
    expect(await screen.findByText("第三条线索")).toBeInTheDocument();
    fireEvent.click(screen.getByRole("button", { name: "还有 7 条，打开对应页面" }));
    expect(
      screen.getByText(
        `线索池 ${JSON.stringify({ channel: "a1", scope: "open", leadId: null, focusId: null })}`,
      ),
    ).toBeInTheDocument();
  });

  it("comes back to a reloaded home", async () => {
    renderPage();
    fireEvent.click(await screen.findByRole("button", { name: "查看全部 · 还有 7 条" }));
    fireEvent.click(screen.getByRole("button", { name: "返回" }));
    expect(await screen.findByRole("heading", { name: "工作台" })).toBeInTheDocument();
    expect(apiCalls().filter((call) => call === "GET /me/work-done")).toHaveLength(2);
  });

  it("shows every pending review to a manager", async () => {
    renderPage(HOME_ROUTES, { isManager: true });
    fireEvent.click(await within(board()).findByRole("tab", { name: "待我审批 1" }));
    expect(within(board()).queryByRole("button", { name: /查看全部/ })).not.toBeInTheDocument();
  });
});

describe("module grid", () => {
  it("opens the address book from its tile without a focus", async () => {
    renderPage();
    await screen.findByText("给赵总回电话");
    fireEvent.click(screen.getByText("业务相关的货主和司机"));
    expect(screen.getByText("通讯录页 null false")).toBeInTheDocument();
  });
});
