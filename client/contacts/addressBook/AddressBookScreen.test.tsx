import { fireEvent, render, screen, waitFor } from "@testing-library/react";
import { callsOf, fakeHost } from "../../core/testing/fakeHost";
import { AddressBookScreen } from "./AddressBookScreen";

vi.mock("../../core/host");

type Api = { method: string; path: string; query: Record<string, string>; body: unknown };
type Route = (request: Api) => unknown;

const OWNERS = {
  items: [
    { id: 1, kind: "owner", name: "王老板", phoneMasked: "138****0001", followStale: true },
    { id: 2, kind: "owner", name: "李经理", phoneMasked: "138****0002" },
  ],
};
const DRIVERS = { items: [{ id: 9, kind: "driver", name: "马师傅", followStale: true }] };

function backend(routes: Record<string, Route> = {}) {
  fakeHost({
    api_call: (args) => {
      const request = args as unknown as Api;
      const route = routes[`${request.method} ${request.path}`];
      if (route) return route(request);
      if (request.path === "/contacts") return request.query.kind === "driver" ? DRIVERS : OWNERS;
      return {};
    },
  });
}

const listQueries = () =>
  callsOf("api_call")
    .filter((args) => args.path === "/contacts" && args.method === "GET")
    .map((args) => args.query);

function renderBook(isManager = false, focusContactId: number | null = null) {
  render(
    <AddressBookScreen
      isManager={isManager}
      focusContactId={focusContactId}
      openOrder={vi.fn()}
      onBack={vi.fn()}
    />,
  );
}

const press = (name: string) => fireEvent.click(screen.getByRole("button", { name }));

afterEach(() => vi.clearAllMocks());

describe("AddressBookScreen", () => {
  it("shows a plain user's shippers without the manager's controls", async () => {
    backend();
    renderBook();
    expect(await screen.findByText("李经理")).toBeInTheDocument();
    expect(screen.queryByRole("button", { name: "我的" })).toBeNull();
    expect(screen.queryByRole("button", { name: "离职交接" })).toBeNull();
    expect(screen.getByText("选择一位联系人")).toBeInTheDocument();
    press("司机");
    expect(await screen.findByText("马师傅")).toBeInTheDocument();
    expect(listQueries()).toEqual([
      { kind: "owner", q: "", scope: "mine" },
      { kind: "driver", q: "", scope: "mine" },
    ]);
  });

  it("keeps a manager's team scope and the unconfirmed search across a kind switch", async () => {
    backend();
    renderBook(true);
    await screen.findByText("李经理");
    press("我的");
    await waitFor(() => expect(listQueries()).toHaveLength(2));
    expect(screen.getByRole("button", { name: "团队" })).toHaveAttribute("aria-pressed", "true");
    const search = screen.getByPlaceholderText("姓名、电话、车牌");
    fireEvent.change(search, { target: { value: "王 " } });
    expect(listQueries()).toHaveLength(2);
    press("司机");
    await waitFor(() => expect(listQueries()).toHaveLength(3));
    fireEvent.keyDown(search, { key: "Enter" });
    await waitFor(() => expect(listQueries()).toHaveLength(4));
    expect(listQueries().slice(1)).toEqual([
      { kind: "owner", q: "", scope: "team" },
      { kind: "driver", q: "王 ", scope: "team" },
      { kind: "driver", q: "王 ", scope: "team" },
    ]);
  });

  it("shows the stale banner on shippers only, until it is dismissed", async () => {
    backend();
    renderBook();
    const text = "王老板 已经 3 天没有跟进，请尽快写跟进。";
    expect(await screen.findByText(text)).toBeInTheDocument();
    press("司机");
    await screen.findByText("马师傅");
    expect(screen.queryByText(/没有跟进/)).toBeNull();
    press("货主");
    expect(await screen.findByText(text)).toBeInTheDocument();
    press("知道了");
    expect(screen.queryByText(text)).toBeNull();
  });

  it("keeps the previous list when a load fails and shows why", async () => {
    let fail: string | null = null;
    backend({
      "GET /contacts": () => {
        if (fail !== null) throw fail;
        return OWNERS;
      },
    });
    renderBook();
    await screen.findByText("李经理");
    fail = "500:";
    fireEvent.keyDown(screen.getByPlaceholderText("姓名、电话、车牌"), { key: "Enter" });
    expect(await screen.findByText("通讯录加载失败")).toBeInTheDocument();
    fail = "503:服务维护中";
    fireEvent.keyDown(screen.getByPlaceholderText("姓名、电话、车牌"), { key: "Enter" });
    expect(await screen.findByText("服务维护中")).toBeInTheDocument();
    expect(screen.getByText("李经理")).toBeInTheDocument();
  });

  it("says so when the list is empty", async () => {
    backend({ "GET /contacts": () => ({ items: [{ id: 0, name: "坏数据" }] }) });
    renderBook();
    expect(await screen.findByText("没有联系人")).toBeInTheDocument();
  });
});
