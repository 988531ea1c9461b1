// The messages page when answers come late, out of order or twice: each case plays presses, tab
// switches and answers in one order and checks what the page shows and which calls went out.
import { fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { apiCalls } from "../core/testing/fakeHost";
import { heldAnswers, type HeldAnswers } from "../core/testing/heldAnswers";
import { MessagesPage } from "./MessagesPage";

vi.mock("../core/host");

// The first render of a file pays for loading the page's modules; a busy machine needs room.
vi.setConfig({ testTimeout: 20_000 });

function serve(): HeldAnswers {
  return heldAnswers({
    "GET /notifications": () => ({
      items: [
        { id: 1, title: "新订单待接单", isRead: true },
        { id: 2, title: "审批提醒", isRead: true },
      ],
    }),
    "GET /notices": () => ({ items: [{ id: 7, kind: "announce", title: "值班安排", seen: true }] }),
    "GET /calls/logs": () => ({
      items: [{ id: 20, party: "shipper", displayName: "张老板", canRedial: true }],
    }),
    "GET /calls/work-phone": () => ({ phone: "13800000009" }),
    "POST /notifications/1/delete": () => ({}),
    "POST /notifications/read-all": () => ({}),
    "POST /notices/hide": () => ({}),
    "POST /calls/work-phone": () => ({ phone: "13900000000" }),
    "POST /calls/logs/20/redial": () => ({ phone: "13800000001" }),
  });
}

const list = () => within(document.querySelector(".msg-list") as HTMLElement);
const pane = () => within(document.querySelector(".msg-pane") as HTMLElement);
const count = (name: string) => apiCalls().filter((c) => c === name).length;

async function renderPage() {
  const host = serve();
  const view = render(
    <MessagesPage
      isManager={false}
      openOrder={vi.fn()}
      openReviews={vi.fn()}
      openLeads={vi.fn()}
    />,
  );
  await list().findByText("新订单待接单");
  return { host, view };
}

async function showTab(name: "通知" | "公告" | "通话") {
  fireEvent.click(screen.getByRole("tab", { name }));
  const shown = { 通知: "新订单待接单", 公告: "值班安排", 通话: "张老板" }[name];
  await list().findByText(shown);
}

async function openCall() {
  await showTab("通话");
  fireEvent.click(list().getByText("张老板"));
  await pane().findByRole("button", { name: "复制号码" });
}

const pressRowDelete = () =>
  fireEvent.click(
    within(list().getByText("新订单待接单").closest("li")!).getByRole("button", {
      name: /删除|提交中/,
    }),
  );
const pressSavePhone = () => fireEvent.submit(screen.getByLabelText("工作手机"));
const pressRedial = () => fireEvent.click(pane().getByRole("button", { name: /复制号码|提交中/ }));

type Case = {
  name: string;
  call: string;
  // Shows the screen the button is on.
  start: () => Promise<void>;
  press: () => void;
  busyLabel: string;
  // What the answer says when it lands on the page that sent it.
  landed: string;
  // Where the user goes before the answer comes.
  away: "通知" | "公告" | "通话";
};

const CASES: Case[] = [
  {
    name: "delete from a notification row",
    call: "POST /notifications/1/delete",
    start: async () => {},
    press: pressRowDelete,
    busyLabel: "提交中…",
    landed: "删除失败",
    away: "公告",
  },
  {
    name: "save the work phone",
    call: "POST /calls/work-phone",
    start: () => showTab("通话"),
    press: pressSavePhone,
    busyLabel: "保存中…",
    landed: "保存失败",
    away: "通知",
  },
  {
    name: "call back",
    call: "POST /calls/logs/20/redial",
    start: openCall,
    press: pressRedial,
    busyLabel: "提交中…",
    landed: "回拨失败",
    away: "公告",
  },
];

describe("messages page with late answers", () => {
  beforeEach(() => {
    Object.assign(navigator, { clipboard: { writeText: vi.fn(async () => {}) } });
  });

  it.each(CASES)("$name: a second press while the call runs sends nothing", async (c) => {
    const { host } = await renderPage();
    await c.start();
    host.hold(c.call);
    c.press();
    const busy = await screen.findByRole("button", { name: c.busyLabel });
    expect(busy).toBeDisabled();
    c.press();
    await host.release(c.call);
    await waitFor(() => expect(screen.queryByRole("button", { name: c.busyLabel })).toBeNull());
    expect(count(c.call)).toBe(1);
  });

  it.each(CASES)("$name: a failure after a switch of tab shows nothing", async (c) => {
    const { host } = await renderPage();
    await c.start();
    host.hold(c.call);
    c.press();
    await waitFor(() => expect(host.held()).toEqual([c.call]));
    await showTab(c.away);
    await host.fail(c.call, { text: "500:" });
    expect(screen.queryByText(c.landed)).not.toBeInTheDocument();
    expect(screen.queryByRole("alert")).not.toBeInTheDocument();
  });

  it("a late success of another tab neither confirms nor changes the list shown now", async () => {
    const { host } = await renderPage();
    await showTab("通话");
    host.hold("POST /calls/work-phone");
    pressSavePhone();
    await showTab("通知");
    await host.release("POST /calls/work-phone");
    expect(screen.queryByText("工作手机已保存")).not.toBeInTheDocument();
    expect(list().getByText("审批提醒")).toBeInTheDocument();
  });

  it.each([
    ["the older answer comes last", ["GET /notifications", "GET /notices"], "fail"],
    ["the older answer fails last", ["GET /notices", "GET /notifications"], "fail"],
    ["both answer in order", ["GET /notifications", "GET /notices"], "release"],
  ] as const)("ends on the tab shown last when %s", async (_name, order, older) => {
    const host = serve();
    host.hold("GET /notifications", "GET /notices");
    render(
      <MessagesPage
        isManager={false}
        openOrder={vi.fn()}
        openReviews={vi.fn()}
        openLeads={vi.fn()}
      />,
    );
    fireEvent.click(screen.getByRole("tab", { name: "公告" }));
    for (const name of order) {
      if (name === "GET /notifications" && older === "fail") await host.fail(name);
      else await host.release(name);
    }
    expect(await list().findByText("值班安排")).toBeInTheDocument();
    expect(list().queryByText("新订单待接单")).not.toBeInTheDocument();
    expect(screen.queryByText("服务器错误")).not.toBeInTheDocument();
  });

  it("keeps the call log when only the work phone fails, and says so", async () => {
    const host = serve();
    render(
      <MessagesPage
        isManager={false}
        openOrder={vi.fn()}
        openReviews={vi.fn()}
        openLeads={vi.fn()}
      />,
    );
    await list().findByText("新订单待接单");
    host.hold("GET /calls/work-phone");
    fireEvent.click(screen.getByRole("tab", { name: "通话" }));
    await host.fail("GET /calls/work-phone", { text: "500:号码读取失败" });
    expect(await screen.findByText("号码读取失败")).toBeInTheDocument();
    expect(list().getByText("张老板")).toBeInTheDocument();
  });

  it("lists an id the backend repeats once per row, also after a tab switch", async () => {
    const host = heldAnswers({
      "GET /notifications": () => ({
        items: [
          { id: 3, title: "甲", isRead: true },
          { id: 3, title: "乙", isRead: true },
        ],
      }),
      "GET /notices": () => ({
        items: [
          { id: 3, kind: "announce", title: "丙", seen: true },
          { id: 3, kind: "announce", title: "丁", seen: true },
        ],
      }),
    });
    render(
      <MessagesPage
        isManager={false}
        openOrder={vi.fn()}
        openReviews={vi.fn()}
        openLeads={vi.fn()}
      />,
    );
    await list().findByText("乙");
    fireEvent.click(screen.getByRole("tab", { name: "公告" }));
    await list().findByText("丁");
    fireEvent.click(screen.getByRole("tab", { name: "通知" }));
    await list().findByText("乙");
    expect(list().getAllByRole("button", { name: /甲|乙/ })).toHaveLength(2);
    expect(list().queryByText("丙")).not.toBeInTheDocument();
    expect(host.held()).toEqual([]);
  });

  it("sends and shows nothing once the page has gone", async () => {
    const { host, view } = await renderPage();
    host.hold("POST /notifications/read-all", "GET /notices");
    fireEvent.click(screen.getByRole("button", { name: "全部已读" }));
    expect(await screen.findByRole("button", { name: "提交中…" })).toBeDisabled();
    fireEvent.click(screen.getByRole("tab", { name: "公告" }));
    await waitFor(() => expect(host.held()).toHaveLength(2));
    view.unmount();
    const before = apiCalls().length;
    await host.release("POST /notifications/read-all");
    await host.fail("GET /notices");
    expect(apiCalls().slice(before)).toEqual([]);
  });
});
