// The account screens' forms when their call runs long: one call per press of an idle button, the
// pressed button disabled and relabelled, the others left as they are.
import { fireEvent, render, screen, waitFor } from "@testing-library/react";
import type { ReactElement } from "react";
import { apiCalls, makeSession } from "../core/testing/fakeHost";
import { heldAnswers } from "../core/testing/heldAnswers";
import { LockGate } from "./lock/LockGate";
import { markLocked } from "./lock/lockMark";
import { LoginScreen } from "./login/LoginScreen";
import { MinePage } from "./mine/MinePage";

vi.mock("../core/host");

// The first render of a file pays for loading the screens' modules; a busy machine needs room.
vi.setConfig({ testTimeout: 20_000 });

const type = (placeholder: string, value: string) =>
  fireEvent.change(screen.getByPlaceholderText(placeholder), { target: { value } });

function serve(hasPin: boolean) {
  return heldAnswers({
    "GET /auth/desktop-lock": () => ({ desktopLockSet: hasPin }),
    "POST /auth/desktop-lock": () => ({}),
    "POST /auth/desktop-lock/verify": () => ({}),
    "POST /auth/desktop-lock/reset": () => ({}),
    "POST /auth/desktop-lock/change": () => ({}),
    "POST /auth/password": () => ({}),
    "POST /auth/device-lock": () => ({ deviceLock: { enabled: true } }),
    "POST /auth/login": () => ({ token: "t-new", employee: { id: 3, username: "wangwu" } }),
  });
}

const gate = () => (
  <LockGate session={makeSession()} onLogout={vi.fn()}>
    <p>壳</p>
  </LockGate>
);
const mine = () => <MinePage session={makeSession()} onSession={vi.fn()} onLogout={vi.fn()} />;

type Case = {
  name: string;
  hasPin: boolean;
  screen: () => ReactElement;
  // Brings the form to a state where its button may be pressed; resolves to that button's label.
  fill: () => Promise<string>;
  call: string;
  busyLabel: string;
  // Buttons of the same screen that stay as they were while the call runs.
  others?: string[];
};

const CASES: Case[] = [
  {
    name: "login",
    hasPin: true,
    screen: () => <LoginScreen onSignedIn={vi.fn()} />,
    fill: async () => {
      fireEvent.change(screen.getByLabelText("账号"), { target: { value: "wangwu" } });
      fireEvent.change(screen.getByLabelText("密码"), { target: { value: "secret" } });
      fireEvent.click(screen.getByRole("checkbox"));
      return "登录";
    },
    call: "POST /auth/login",
    busyLabel: "正在登录…",
  },
  {
    name: "first lock password",
    hasPin: false,
    screen: gate,
    fill: async () => {
      await screen.findByText("设置锁屏密码");
      type("锁屏密码（4–8 位数字）", "1357");
      type("再输入一次", "1357");
      return "保存并进入";
    },
    call: "POST /auth/desktop-lock",
    busyLabel: "保存中…",
  },
  {
    name: "unlock",
    hasPin: true,
    screen: gate,
    fill: async () => {
      await screen.findByText("已锁屏");
      type("锁屏密码", "1357");
      return "解锁";
    },
    call: "POST /auth/desktop-lock/verify",
    busyLabel: "验证中…",
  },
  {
    name: "reset of the lock password",
    hasPin: true,
    screen: gate,
    fill: async () => {
      fireEvent.click(await screen.findByRole("button", { name: "忘记锁屏密码" }));
      type("登录密码", "secret");
      type("新锁屏密码（4–8 位数字）", "1357");
      type("确认新锁屏密码", "1357");
      return "保存";
    },
    call: "POST /auth/desktop-lock/reset",
    busyLabel: "保存中…",
  },
  {
    name: "device lock on the Mine page",
    hasPin: true,
    screen: mine,
    fill: async () => "开启",
    call: "POST /auth/device-lock",
    busyLabel: "提交中…",
    others: ["检查", "打开"],
  },
  {
    name: "lock password change on the Mine page",
    hasPin: true,
    screen: mine,
    fill: async () => {
      type("当前锁屏密码", "2468");
      type("新锁屏密码（4–8 位数字）", "1357");
      type("确认新锁屏密码", "1357");
      return "保存锁屏密码";
    },
    call: "POST /auth/desktop-lock/change",
    busyLabel: "保存中…",
    others: ["开启"],
  },
  {
    name: "login password change on the Mine page",
    hasPin: true,
    screen: mine,
    fill: async () => {
      type("当前密码", "secret");
      type("新密码（至少 6 位）", "secret2");
      type("确认新密码", "secret2");
      return "保存";
    },
    call: "POST /auth/password",
    busyLabel: "保存中…",
    others: ["开启"],
  },
];

beforeEach(() => {
  localStorage.clear();
  markLocked(true);
});

describe("account forms with a call that runs long", () => {
  it.each(CASES)("$name: sends once and relabels only the pressed button", async (c) => {
    const host = serve(c.hasPin);
    host.hold(c.call);
    render(c.screen());
    const label = await c.fill();
    const button = screen.getByRole("button", { name: label });
    fireEvent.click(button);
    fireEvent.click(button);
    const busy = await screen.findByRole("button", { name: c.busyLabel });
    expect(busy).toBeDisabled();
    fireEvent.submit(busy.closest("form") ?? busy);
    for (const other of c.others ?? [])
      expect(screen.getByRole("button", { name: other })).toBeEnabled();
    await host.release(c.call);
    await waitFor(() => expect(screen.queryByRole("button", { name: c.busyLabel })).toBeNull());
    expect(apiCalls().filter((name) => name === c.call)).toHaveLength(1);
  });
});
