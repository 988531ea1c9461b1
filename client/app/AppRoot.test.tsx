import { act, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { saveSession } from "../core/session";
import { LOCKED_KEY, SESSION_KEY } from "../core/storageKeys";
import { apiCalls, fakeHost, makeSession } from "../core/testing/fakeHost";
import { AppRoot } from "./AppRoot";

vi.mock("../core/host");

type Route = (body: Record<string, unknown>) => unknown;

function serve(routes: Record<string, Route>) {
  fakeHost({
    api_call: (args) => {
      const route = routes[`${String(args.method)} ${String(args.path)}`];
      if (!route) throw "404:未知接口";
      return route((args.body ?? {}) as Record<string, unknown>);
    },
  });
}

const signedIn: Record<string, Route> = {
  "GET /auth/me": () => ({ employee: { id: 7, username: "zhangsan", displayName: "张三" } }),
  "GET /auth/desktop-lock": () => ({ desktopLockSet: true }),
  "GET /me/badges": () => ({ pendingAcceptCount: 2 }),
};

async function storeSignedIn() {
  await saveSession(makeSession());
  return makeSession();
}

beforeEach(() => localStorage.clear());
afterEach(() => vi.clearAllMocks());

describe("AppRoot", () => {
  it("shows the login screen at once without a stored Session", () => {
    serve({});
    render(<AppRoot />);
    expect(screen.getByRole("heading", { name: "员工登录" })).toBeInTheDocument();
    expect(screen.queryByText("正在恢复登录…")).not.toBeInTheDocument();
    expect(apiCalls()).toEqual([]);
  });

  it("restores a stored Session before showing the shell", async () => {
    let answerMe: (value: unknown) => void = () => undefined;
    serve({ ...signedIn, "GET /auth/me": () => new Promise((resolve) => (answerMe = resolve)) });
    render(<AppRoot stored={await storeSignedIn()} />);
    await vi.waitFor(() => expect(apiCalls()).toEqual(["GET /auth/me"]));
    expect(screen.getByText("正在恢复登录…")).toBeInTheDocument();
    await act(async () => answerMe({ employee: { id: 7, displayName: "张三丰" } }));
    expect(await screen.findByText("张三丰")).toBeInTheDocument();
    expect(screen.queryByText("正在恢复登录…")).not.toBeInTheDocument();
    await vi.waitFor(() =>
      expect(
        within(screen.getByRole("navigation")).getByRole("button", { name: /订单/ }),
      ).toHaveTextContent("订单2"),
    );
  });

  it.each([
    ["without network", "0:网络连接失败，请稍后再试"],
    ["on a 401", "401:登录已失效，请重新登录"],
  ])(
    "drops the stored Session and the lock mark when the restore fails %s",
    async (_n, failure) => {
      serve({
        "GET /auth/me": () => {
          throw failure;
        },
      });
      const stored = await storeSignedIn();
      localStorage.setItem(LOCKED_KEY, "1");
      render(<AppRoot stored={stored} />);
      expect(await screen.findByRole("heading", { name: "员工登录" })).toBeInTheDocument();
      expect(localStorage.getItem(SESSION_KEY)).toBeNull();
      expect(localStorage.getItem(LOCKED_KEY)).toBeNull();
    },
  );

  it("returns to the login screen on qx-logout and removes the lock mark", async () => {
    serve(signedIn);
    render(<AppRoot stored={await storeSignedIn()} />);
    await screen.findByRole("navigation");
    localStorage.setItem(LOCKED_KEY, "1");
    act(() => {
      window.dispatchEvent(new Event("qx-logout"));
    });
    expect(screen.getByRole("heading", { name: "员工登录" })).toBeInTheDocument();
    expect(localStorage.getItem(LOCKED_KEY)).toBeNull();
  });

  it("keeps a logout that happens while the work status is being switched", async () => {
    let answerSwitch: (value: unknown) => void = () => undefined;
    serve({
      ...signedIn,
      "POST /me/work-status": () => new Promise((resolve) => (answerSwitch = resolve)),
    });
    render(<AppRoot stored={await storeSignedIn()} />);
    fireEvent.click(await screen.findByRole("button", { name: /接单中/ }));
    await vi.waitFor(() => expect(apiCalls()).toContain("POST /me/work-status"));
    fireEvent.click(screen.getByRole("button", { name: "锁屏" }));
    fireEvent.click(await screen.findByRole("button", { name: "退出登录" }));
    await act(async () => answerSwitch({ workStatus: "resting" }));
    expect(screen.getByRole("heading", { name: "员工登录" })).toBeInTheDocument();
    expect(localStorage.getItem(SESSION_KEY)).toBeNull();
  });

  it("drops a lock mark left beside a Session that could not be read", async () => {
    serve({
      "POST /auth/login": () => ({ token: "t-2", employee: { id: 7, username: "zhangsan" } }),
      "GET /auth/desktop-lock": () => ({ desktopLockSet: true }),
      "GET /me/badges": () => ({}),
    });
    localStorage.setItem(LOCKED_KEY, "1");
    render(<AppRoot />);
    fireEvent.change(screen.getByLabelText("账号"), { target: { value: "zhangsan" } });
    fireEvent.change(screen.getByLabelText("密码"), { target: { value: "secret" } });
    fireEvent.click(screen.getByRole("checkbox"));
    fireEvent.click(screen.getByRole("button", { name: "登录" }));
    await waitFor(() => {
      expect(apiCalls()).toEqual(
        expect.arrayContaining(["GET /auth/desktop-lock", "GET /me/badges"]),
      );
      expect(screen.queryByText("加载中…")).not.toBeInTheDocument();
    });
    expect(screen.queryByRole("heading", { name: "已锁屏" })).not.toBeInTheDocument();
    expect(localStorage.getItem(LOCKED_KEY)).toBeNull();
  });

  it("logs out from the lock screen and signs in afresh on the orders page", async () => {
    let badgeCalls = 0;
    serve({
      ...signedIn,
      "GET /me/badges": () =>
        ++badgeCalls === 1 ? { pendingAcceptCount: 5 } : new Promise(() => {}),
      "POST /auth/login": () => ({ token: "t-2", employee: { id: 7, username: "zhangsan" } }),
    });
    localStorage.setItem(LOCKED_KEY, "1");
    render(<AppRoot stored={await storeSignedIn()} />);
    fireEvent.click(await screen.findByRole("button", { name: "退出登录" }));
    expect(screen.getByRole("heading", { name: "员工登录" })).toBeInTheDocument();
    expect(localStorage.getItem(SESSION_KEY)).toBeNull();
    expect(localStorage.getItem(LOCKED_KEY)).toBeNull();
    expect(screen.getByRole("checkbox")).not.toBeChecked();

    fireEvent.change(screen.getByLabelText("账号"), { target: { value: "zhangsan" } });
    fireEvent.change(screen.getByLabelText("密码"), { target: { value: "secret" } });
    fireEvent.click(screen.getByRole("checkbox"));
    fireEvent.click(screen.getByRole("button", { name: "登录" }));
    expect(await screen.findByRole("button", { name: "订单" })).toHaveAttribute(
      "aria-current",
      "page",
    );
    expect(apiCalls()).not.toContain("POST /auth/logout");
    // The web view keeps nothing but the listed keys.
    expect(Object.keys(localStorage)).toEqual([SESSION_KEY]);
    expect(sessionStorage.length).toBe(0);
    expect(document.cookie).toBe("");
  });
});
