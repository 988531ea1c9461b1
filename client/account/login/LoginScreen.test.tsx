import { fireEvent, render, screen, waitFor } from "@testing-library/react";
import { reportFirstPaint } from "../../core/firstPaint";
import { loadSession } from "../../core/session";
import { SESSION_KEY } from "../../core/storageKeys";
import { callsOf, fakeHost } from "../../core/testing/fakeHost";
import { LoginScreen } from "./LoginScreen";

vi.mock("../../core/host");
vi.mock("../../core/firstPaint", () => ({ markStartUp: vi.fn(), reportFirstPaint: vi.fn() }));

const answer = {
  token: "t-new",
  employee: { id: 3, username: "wangwu", displayName: "王五", isManager: "1" },
};

function renderLogin(apiCall: (args: Record<string, unknown>) => unknown = () => answer) {
  fakeHost({ api_call: apiCall });
  const onSignedIn = vi.fn();
  render(<LoginScreen onSignedIn={onSignedIn} />);
  return { onSignedIn };
}

function fill(account: string, password: string) {
  fireEvent.change(screen.getByLabelText("账号"), { target: { value: account } });
  fireEvent.change(screen.getByLabelText("密码"), { target: { value: password } });
}

const agree = () => fireEvent.click(screen.getByRole("checkbox"));
const submitButton = () => screen.getByRole("button", { name: /登录|正在登录…/ });

beforeEach(() => localStorage.clear());
afterEach(() => vi.clearAllMocks());

describe("LoginScreen", () => {
  it("starts empty and unticked, with the account field focused", () => {
    renderLogin();
    expect(screen.getByLabelText("账号")).toHaveFocus();
    expect(screen.getByRole("checkbox")).not.toBeChecked();
    expect(submitButton()).toBeDisabled();
  });

  it.each([
    ["   ", "secret"],
    ["zhangsan", ""],
  ])("keeps the button disabled for account %j and password %j", (account, password) => {
    renderLogin();
    fill(account, password);
    expect(submitButton()).toBeDisabled();
  });

  it("asks for the agreement first and sends nothing", async () => {
    renderLogin();
    fill("wangwu", "secret");
    fireEvent.click(submitButton());
    expect(await screen.findByText("请先阅读并同意用户协议和隐私政策")).toBeInTheDocument();
    expect(callsOf("device_profile")).toEqual([]);
    expect(callsOf("api_call")).toEqual([]);
  });

  it("sends the trimmed account, the untouched password and this computer, then signs in", async () => {
    const { onSignedIn } = renderLogin();
    fill("  wangwu ", " pass word ");
    agree();
    fireEvent.submit(screen.getByLabelText("密码"));
    await waitFor(() => expect(onSignedIn).toHaveBeenCalledTimes(1));
    expect(callsOf("api_call")).toEqual([
      {
        method: "POST",
        path: "/auth/login",
        query: {},
        body: {
          username: "wangwu",
          password: " pass word ",
          deviceId: "dev-1",
          deviceName: "前台电脑",
        },
        token: null,
      },
    ]);
    const session = onSignedIn.mock.calls[0][0];
    expect(session).toMatchObject({ token: "t-new", displayName: "王五", isManager: true });
    expect(await loadSession()).toEqual(session);
  });

  it.each([
    ["401:账号或密码错误", "账号或密码错误"],
    ["429:登录太频繁，请稍后再试", "登录太频繁，请稍后再试"],
    ["0:", "登录失败"],
  ])("shows the failure %j as %j and keeps the fields", async (failure, shown) => {
    const { onSignedIn } = renderLogin(() => {
      throw failure;
    });
    fill("wangwu", "secret");
    agree();
    fireEvent.click(submitButton());
    expect(await screen.findByText(shown)).toBeInTheDocument();
    expect(screen.getByLabelText("账号")).toHaveValue("wangwu");
    expect(submitButton()).toHaveTextContent("登录");
    expect(onSignedIn).not.toHaveBeenCalled();
  });

  it("refuses an answer without a token and stores nothing", async () => {
    const { onSignedIn } = renderLogin(() => ({ employee: { id: 3 } }));
    fill("wangwu", "secret");
    agree();
    fireEvent.click(submitButton());
    expect(await screen.findByText("登录失败")).toBeInTheDocument();
    expect(localStorage.getItem(SESSION_KEY)).toBeNull();
    expect(onSignedIn).not.toHaveBeenCalled();
  });

  it("shows the busy label while the call runs", async () => {
    let finish: (value: unknown) => void = () => undefined;
    renderLogin(() => new Promise((resolve) => (finish = resolve)));
    fill("wangwu", "secret");
    agree();
    fireEvent.click(submitButton());
    expect(await screen.findByRole("button", { name: "正在登录…" })).toBeDisabled();
    finish({});
    expect(await screen.findByText("登录失败")).toBeInTheDocument();
  });

  it("reads both documents and returns to the untouched form", () => {
    renderLogin();
    fill("wangwu", "secret");
    agree();
    fireEvent.click(screen.getByRole("button", { name: "《隐私政策》" }));
    expect(screen.getByRole("heading", { name: "VarnikCRM 隐私政策" })).toBeInTheDocument();
    fireEvent.click(screen.getByRole("button", { name: "阅读《用户协议》" }));
    expect(screen.getByRole("heading", { name: "VarnikCRM 用户协议" })).toBeInTheDocument();
    fireEvent.keyDown(window, { key: "Escape" });
    expect(screen.getByRole("heading", { name: "VarnikCRM 用户协议" })).toBeInTheDocument();
    fireEvent.click(screen.getByRole("button", { name: "关闭" }));
    expect(screen.queryByRole("document")).not.toBeInTheDocument();
    expect(screen.getByLabelText("账号")).toHaveValue("wangwu");
    expect(screen.getByRole("checkbox")).toBeChecked();
  });

  it("shows a linked document from its top", () => {
    renderLogin();
    fireEvent.click(screen.getByRole("button", { name: "《隐私政策》" }));
    const scroller = () => screen.getByRole("document").querySelector(".document-scroll")!;
    scroller().scrollTop = 2400;
    fireEvent.click(screen.getByRole("button", { name: "阅读《用户协议》" }));
    expect(scroller().scrollTop).toBe(0);
  });

  it("reports its first paint", async () => {
    renderLogin();
    await waitFor(() => expect(reportFirstPaint).toHaveBeenCalledTimes(1));
  });
});
