import { act, fireEvent, render, screen } from "@testing-library/react";
import { LOCKED_KEY } from "../../core/storageKeys";
import {
  apiCalls,
  callsOf,
  fakeHost,
  makeSession,
  type CommandHandler,
} from "../../core/testing/fakeHost";
import { LockGate } from "./LockGate";

vi.mock("../../core/host");

type Backend = Record<string, (body: Record<string, unknown>) => unknown>;

/** Answers api_call by "METHOD path"; a missing route fails like an unknown endpoint. */
function backend(routes: Backend): CommandHandler {
  return (args) => {
    const route = routes[`${String(args.method)} ${String(args.path)}`];
    if (!route) throw "404:未知接口";
    return route((args.body ?? {}) as Record<string, unknown>);
  };
}

function reject(text: string) {
  return () => {
    throw text;
  };
}

const withPin: Backend = {
  "GET /auth/desktop-lock": () => ({ desktopLockSet: true }),
  "POST /auth/desktop-lock/verify": (body) => {
    if (body.pin !== "2468") throw "400:锁屏密码不对";
    return {};
  },
};

function renderGate(routes: Backend = withPin) {
  fakeHost({ api_call: backend(routes) });
  const onLogout = vi.fn();
  render(
    <LockGate session={makeSession({ displayName: "张三" })} onLogout={onLogout}>
      <button type="button">订单列表</button>
    </LockGate>,
  );
  return { onLogout };
}

async function settle() {
  await act(async () => {
    await vi.advanceTimersByTimeAsync(0);
  });
}

async function advance(ms: number) {
  await act(async () => {
    await vi.advanceTimersByTimeAsync(ms);
  });
}

function typeInto(placeholder: string, value: string) {
  fireEvent.change(screen.getByPlaceholderText(placeholder), { target: { value } });
}

beforeEach(() => {
  vi.useFakeTimers();
  localStorage.clear();
});

afterEach(() => {
  vi.useRealTimers();
  vi.clearAllMocks();
});

describe("status and setup", () => {
  it("shows the loading box until the status answers, then the shell", async () => {
    renderGate();
    expect(screen.getByText("加载中…")).toBeInTheDocument();
    await settle();
    expect(screen.queryByText("加载中…")).not.toBeInTheDocument();
    expect(callsOf("api_call")[0]).toMatchObject({ path: "/auth/desktop-lock", token: "tok-1" });
  });

  it.each([
    ["no lock password", { "GET /auth/desktop-lock": () => ({ desktopLockSet: "true" }) }],
    ["a failed status query", { "GET /auth/desktop-lock": reject("0:网络连接失败，请稍后再试") }],
  ])("%s forces the setup, with nothing beneath usable", async (_name, routes) => {
    renderGate(routes);
    await settle();
    expect(screen.getByText("设置锁屏密码")).toBeInTheDocument();
    expect(screen.queryByText("退出登录")).not.toBeInTheDocument();
    expect(screen.getByText("订单列表").closest("[inert]")).not.toBeNull();
  });

  it("keeps the save button disabled below four digits and keeps digits only", async () => {
    renderGate({ "GET /auth/desktop-lock": () => ({ desktopLockSet: false }) });
    await settle();
    typeInto("锁屏密码（4–8 位数字）", "1a2b3");
    expect(screen.getByPlaceholderText("锁屏密码（4–8 位数字）")).toHaveValue("123");
    expect(screen.getByRole("button", { name: "保存并进入" })).toBeDisabled();
    typeInto("锁屏密码（4–8 位数字）", "123456789");
    expect(screen.getByPlaceholderText("锁屏密码（4–8 位数字）")).toHaveValue("12345678");
  });

  it("refuses two different entries without sending anything", async () => {
    renderGate({ "GET /auth/desktop-lock": () => ({ desktopLockSet: false }) });
    await settle();
    typeInto("锁屏密码（4–8 位数字）", "1234");
    typeInto("再输入一次", "1243");
    fireEvent.click(screen.getByRole("button", { name: "保存并进入" }));
    await settle();
    expect(screen.getByText("两次密码不一致")).toBeInTheDocument();
    expect(apiCalls()).toEqual(["GET /auth/desktop-lock"]);
  });

  it("shows a failed save and enters the shell after a good one", async () => {
    let attempts = 0;
    renderGate({
      "GET /auth/desktop-lock": () => ({ desktopLockSet: false }),
      "POST /auth/desktop-lock": () => {
        attempts += 1;
        if (attempts === 1) throw "0:";
        return {};
      },
    });
    await settle();
    typeInto("锁屏密码（4–8 位数字）", "1357");
    typeInto("再输入一次", "1357");
    fireEvent.click(screen.getByRole("button", { name: "保存并进入" }));
    await settle();
    expect(screen.getByText("设置失败")).toBeInTheDocument();
    fireEvent.click(screen.getByRole("button", { name: "保存并进入" }));
    await settle();
    expect(screen.queryByText("设置锁屏密码")).not.toBeInTheDocument();
    expect(callsOf("api_call")[2].body).toEqual({ pin: "1357" });
  });
});

describe("idle and manual lock", () => {
  it("locks after 300 s without input, and a move at 299 s starts the full wait over", async () => {
    renderGate();
    await settle();
    await advance(299_000);
    fireEvent.mouseMove(window);
    await advance(299_000);
    expect(screen.queryByText("已锁屏")).not.toBeInTheDocument();
    fireEvent.keyDown(window, { key: "a" });
    await advance(299_999);
    expect(screen.queryByText("已锁屏")).not.toBeInTheDocument();
    await advance(1);
    expect(screen.getByText("已锁屏")).toBeInTheDocument();
    expect(localStorage.getItem(LOCKED_KEY)).not.toBeNull();
  });

  it.each(["mousedown", "wheel", "touchstart", "scroll"])("%s counts as input", async (name) => {
    renderGate();
    await settle();
    await advance(200_000);
    window.dispatchEvent(new Event(name));
    await advance(200_000);
    expect(screen.queryByText("已锁屏")).not.toBeInTheDocument();
  });

  it("ignores the lock button while loading and locks at once when running", async () => {
    renderGate();
    act(() => {
      window.dispatchEvent(new Event("qx-manual-lock"));
    });
    await settle();
    expect(screen.queryByText("已锁屏")).not.toBeInTheDocument();
    act(() => {
      window.dispatchEvent(new Event("qx-manual-lock"));
    });
    expect(screen.getByText("已锁屏")).toBeInTheDocument();
    expect(screen.getByText("张三 · 输入锁屏密码继续")).toBeInTheDocument();
    expect(screen.getByText("订单列表").closest("[inert]")).not.toBeNull();
  });

  it("ignores the lock button while setup is pending", async () => {
    renderGate({ "GET /auth/desktop-lock": () => ({ desktopLockSet: false }) });
    await settle();
    act(() => {
      window.dispatchEvent(new Event("qx-manual-lock"));
    });
    expect(screen.queryByText("已锁屏")).not.toBeInTheDocument();
    expect(localStorage.getItem(LOCKED_KEY)).toBeNull();
  });

  it("starts locked when the mark survived a restart", async () => {
    localStorage.setItem(LOCKED_KEY, "1");
    renderGate();
    await settle();
    expect(screen.getByText("已锁屏")).toBeInTheDocument();
  });

  it("sends an account without a lock password to setup even with the mark present", async () => {
    localStorage.setItem(LOCKED_KEY, "1");
    renderGate({
      "GET /auth/desktop-lock": () => ({ desktopLockSet: false }),
      "POST /auth/desktop-lock": () => ({}),
    });
    await settle();
    typeInto("锁屏密码（4–8 位数字）", "1357");
    typeInto("再输入一次", "1357");
    fireEvent.click(screen.getByRole("button", { name: "保存并进入" }));
    await settle();
    expect(screen.queryByText("已锁屏")).not.toBeInTheDocument();
    expect(localStorage.getItem(LOCKED_KEY)).toBeNull();
  });
});

describe("unlocking", () => {
  async function lockedGate(routes: Backend = withPin) {
    localStorage.setItem(LOCKED_KEY, "1");
    const result = renderGate(routes);
    await settle();
    return result;
  }

  it("unlocks with the right password, removes the mark and arms a fresh idle timer", async () => {
    await lockedGate();
    typeInto("锁屏密码", "2468");
    fireEvent.click(screen.getByRole("button", { name: "解锁" }));
    await settle();
    expect(screen.queryByText("已锁屏")).not.toBeInTheDocument();
    expect(localStorage.getItem(LOCKED_KEY)).toBeNull();
    await advance(300_000);
    expect(screen.getByText("已锁屏")).toBeInTheDocument();
  });

  it.each([
    ["400:锁屏密码不对", "锁屏密码不对"],
    ["403:锁屏密码不对，还剩 2 次", "锁屏密码不对"],
    ["422:错误码 400", "锁屏密码不对"],
    ["0:网络连接失败，请稍后再试", "网络连接失败，请稍后再试"],
    ["429:尝试次数过多，请稍后再试", "尝试次数过多，请稍后再试"],
    ["500:", "验证失败"],
  ])("a failure %j shows %j and keeps the field", async (failure, shown) => {
    await lockedGate({ ...withPin, "POST /auth/desktop-lock/verify": reject(failure) });
    typeInto("锁屏密码", "1111");
    fireEvent.click(screen.getByRole("button", { name: "解锁" }));
    await settle();
    expect(screen.getByText(shown)).toBeInTheDocument();
    expect(screen.getByPlaceholderText("锁屏密码")).toHaveValue("1111");
    expect(screen.getByText("已锁屏")).toBeInTheDocument();
  });

  it("resets with the login password and unlocks at once", async () => {
    await lockedGate({ ...withPin, "POST /auth/desktop-lock/reset": () => ({}) });
    fireEvent.click(screen.getByRole("button", { name: "忘记锁屏密码" }));
    typeInto("登录密码", " pass word ");
    typeInto("新锁屏密码（4–8 位数字）", "9753");
    typeInto("确认新锁屏密码", "9735");
    fireEvent.click(screen.getByRole("button", { name: "保存" }));
    await settle();
    expect(screen.getByText("两次新锁屏密码不一致")).toBeInTheDocument();
    typeInto("确认新锁屏密码", "9753");
    fireEvent.click(screen.getByRole("button", { name: "保存" }));
    await settle();
    expect(callsOf("api_call").at(-1)).toMatchObject({
      path: "/auth/desktop-lock/reset",
      body: { loginPassword: " pass word ", newPin: "9753" },
    });
    expect(screen.queryByText("重置锁屏密码")).not.toBeInTheDocument();
    expect(screen.queryByText("已锁屏")).not.toBeInTheDocument();
    expect(localStorage.getItem(LOCKED_KEY)).toBeNull();
  });

  it("logs out from the lock screen without any backend call", async () => {
    const { onLogout } = await lockedGate();
    fireEvent.click(screen.getByRole("button", { name: "退出登录" }));
    expect(onLogout).toHaveBeenCalledTimes(1);
    expect(apiCalls()).toEqual(["GET /auth/desktop-lock"]);
  });
});
