import { act, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { loadSession, saveSession } from "../../core/session";
import { CARE_KEY } from "../../core/storageKeys";
import { callsOf, fakeHost, makeSession } from "../../core/testing/fakeHost";
import { MinePage } from "./MinePage";

vi.mock("../../core/host");

type Routes = Record<string, (body: Record<string, unknown>) => unknown>;

const okRoutes: Routes = {
  "POST /auth/device-lock": (body) => ({
    deviceLock: { enabled: body.enabled, deviceName: body.enabled ? "前台电脑" : "" },
  }),
  "POST /auth/desktop-lock/change": () => ({}),
  "POST /auth/password": () => ({}),
};

async function renderPage(routes: Routes = okRoutes, session = makeSession()) {
  fakeHost({
    api_call: (args) => {
      const route = routes[`${String(args.method)} ${String(args.path)}`];
      if (!route) throw "404:未知接口";
      return route((args.body ?? {}) as Record<string, unknown>);
    },
    app_version: () => ({ code: 7, name: "0.1.6" }),
  });
  await saveSession(session);
  const onSession = vi.fn();
  const onLogout = vi.fn();
  render(<MinePage session={session} onSession={onSession} onLogout={onLogout} />);
  await settle();
  return { onSession, onLogout };
}

async function settle() {
  await act(async () => {
    for (let i = 0; i < 5; i++) await new Promise((resolve) => setTimeout(resolve, 0));
  });
}

const card = (title: string) => within(screen.getByRole("region", { name: title }));
const type = (placeholder: string, value: string) =>
  fireEvent.change(screen.getByPlaceholderText(placeholder), { target: { value } });
const fail = (text: string) => () => {
  throw text;
};

beforeEach(() => localStorage.clear());
afterEach(() => vi.clearAllMocks());

describe("MinePage", () => {
  it("shows the account, the work status and the running version", async () => {
    await renderPage(okRoutes, makeSession({ isManager: true, workStatus: "resting" }));
    expect(screen.getByRole("heading", { name: "张三" })).toBeInTheDocument();
    expect(screen.getByText("账号 zhangsan · 管理组")).toBeInTheDocument();
    expect(screen.getByText("接单状态：休息中")).toBeInTheDocument();
    expect(card("检查更新").getByText("当前 0.1.6")).toBeInTheDocument();
  });

  it("binds the account to this computer and hands the Session on", async () => {
    const { onSession } = await renderPage();
    fireEvent.click(card("设备锁").getByRole("button", { name: "开启" }));
    await waitFor(() => expect(onSession).toHaveBeenCalled());
    expect(callsOf("api_call")[0].body).toEqual({
      enabled: true,
      deviceId: "dev-1",
      deviceName: "前台电脑",
    });
    const updated = onSession.mock.calls[0][0];
    expect(updated.deviceLock).toEqual({
      enabled: true,
      deviceName: "前台电脑",
      thisDevice: false,
    });
    expect(await loadSession()).toEqual(updated);
  });

  it.each([
    ["the backend's message", "403:只有本人可以设置", "只有本人可以设置"],
    ["the fallback", "0:", "设置失败"],
  ])(
    "shows %s under the login-password fields when the device lock fails",
    async (_n, failure, shown) => {
      const { onSession } = await renderPage({ "POST /auth/device-lock": fail(failure) });
      fireEvent.click(card("设备锁").getByRole("button", { name: "开启" }));
      expect(await card("修改登录密码").findByRole("alert")).toHaveTextContent(shown);
      expect(onSession).not.toHaveBeenCalled();
    },
  );

  it("switches the larger text at once and keeps the choice", async () => {
    await renderPage();
    fireEvent.click(card("字号加大").getByRole("button", { name: "打开" }));
    expect(document.documentElement.getAttribute("care")).toBe("1");
    expect(localStorage.getItem(CARE_KEY)).toBe("1");
    expect(card("字号加大").getByText("字号已加大，适合长时间看单")).toBeInTheDocument();
    fireEvent.click(card("字号加大").getByRole("button", { name: "关闭" }));
    expect(document.documentElement.getAttribute("care")).toBe("0");
    expect(localStorage.getItem(CARE_KEY)).toBe("0");
  });

  it("changes the lock password and confirms under the login-password fields", async () => {
    await renderPage();
    const save = () => card("修改锁屏密码").getByRole("button", { name: "保存锁屏密码" });
    type("当前锁屏密码", "2468");
    type("新锁屏密码（4–8 位数字）", "13a5");
    expect(screen.getByPlaceholderText("新锁屏密码（4–8 位数字）")).toHaveValue("135");
    type("确认新锁屏密码", "135");
    expect(save()).toBeDisabled();
    type("新锁屏密码（4–8 位数字）", "1357");
    type("确认新锁屏密码", "1357");
    expect(save()).toBeEnabled();
    fireEvent.click(save());
    expect(await card("修改登录密码").findByRole("status")).toHaveTextContent("锁屏密码已更新");
    expect(callsOf("api_call")[0].body).toEqual({ oldPin: "2468", newPin: "1357" });
    // The fields empty once the call has ended, just after the confirmation shows.
    await waitFor(() => expect(screen.getByPlaceholderText("当前锁屏密码")).toHaveValue(""));
  });

  it.each([
    ["400:原锁屏密码不对", "原锁屏密码不对"],
    ["0:", "修改失败"],
  ])(
    "a refused lock-password change (%j) shows %j and keeps the fields",
    async (failure, shown) => {
      await renderPage({ "POST /auth/desktop-lock/change": fail(failure) });
      type("当前锁屏密码", "2468");
      type("新锁屏密码（4–8 位数字）", "1357");
      type("确认新锁屏密码", "1357");
      fireEvent.click(screen.getByRole("button", { name: "保存锁屏密码" }));
      expect(await screen.findByRole("alert")).toHaveTextContent(shown);
      expect(screen.getByPlaceholderText("当前锁屏密码")).toHaveValue("2468");
    },
  );

  it("changes the login password once the fields allow it", async () => {
    await renderPage();
    const save = () => screen.getByRole("button", { name: "保存" });
    type("当前密码", "demo1234");
    type("新密码（至少 6 位）", "abcde");
    type("确认新密码", "abcde");
    expect(save()).toBeDisabled();
    type("新密码（至少 6 位）", "abcdef");
    type("确认新密码", "abcdef");
    expect(save()).toBeEnabled();
    fireEvent.click(save());
    expect(await screen.findByRole("status")).toHaveTextContent("密码已更新");
    expect(callsOf("api_call")[0].body).toEqual({
      oldPassword: "demo1234",
      newPassword: "abcdef",
      deviceId: "dev-1",
    });
    await waitFor(() => expect(screen.getByPlaceholderText("当前密码")).toHaveValue(""));
  });

  it.each([
    ["400:原密码不对", "原密码不对"],
    ["0:", "修改失败"],
  ])("a refused login-password change (%j) shows %j", async (failure, shown) => {
    await renderPage({ "POST /auth/password": fail(failure) });
    type("当前密码", "wrong");
    type("新密码（至少 6 位）", "abcdef");
    type("确认新密码", "abcdef");
    fireEvent.click(screen.getByRole("button", { name: "保存" }));
    expect(await screen.findByRole("alert")).toHaveTextContent(shown);
    expect(screen.getByPlaceholderText("当前密码")).toHaveValue("wrong");
  });

  it("opens both documents, switches between them, and logs out", async () => {
    const { onLogout } = await renderPage();
    fireEvent.click(screen.getByRole("button", { name: "用户协议" }));
    const viewer = () => screen.getByRole("document");
    const terms = viewer().getAttribute("aria-label");
    fireEvent.click(within(viewer()).getByRole("button", { name: "关闭" }));
    expect(screen.queryByRole("document")).not.toBeInTheDocument();
    fireEvent.click(screen.getByRole("button", { name: "隐私政策" }));
    expect(viewer().getAttribute("aria-label")).not.toBe(terms);
    fireEvent.click(within(viewer()).getByRole("button", { name: "关闭" }));
    fireEvent.click(screen.getByRole("button", { name: "退出登录" }));
    expect(onLogout).toHaveBeenCalledTimes(1);
  });
});
