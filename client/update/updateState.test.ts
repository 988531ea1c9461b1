import { describe, expect, it } from "vitest";
import {
  createUpdateStore,
  INITIAL_UPDATE_STATE,
  updateMessage,
  updateStatusLine,
  type UpdateState,
} from "./updateState";

type Pending = { resolve: (value: unknown) => void; reject: (error: unknown) => void };

function fakeHost() {
  const calls: string[] = [];
  const pending = new Map<string, Pending>();
  const handlers = new Set<(payload: unknown) => void>();
  return {
    calls,
    handlers,
    host: {
      call(cmd: string) {
        calls.push(cmd);
        return new Promise((resolve, reject) => pending.set(cmd, { resolve, reject }));
      },
      listen(_event: string, handler: (payload: unknown) => void) {
        handlers.add(handler);
        return () => handlers.delete(handler);
      },
    },
    answer: (cmd: string, value: unknown) => pending.get(cmd)?.resolve(value),
    fail: (cmd: string, error: unknown) => pending.get(cmd)?.reject(error),
    push: (payload: unknown) => handlers.forEach((handler) => handler(payload)),
  };
}

const offer = {
  available: true,
  localCode: 7,
  localName: "0.1.6",
  remoteCode: 8,
  remoteName: "0.1.7",
};
const state = (change: Partial<UpdateState>): UpdateState => ({
  ...INITIAL_UPDATE_STATE,
  ...change,
});

describe("update texts", () => {
  it.each([
    [{ applying: true, downloading: true, error: "x" }, "正在安装，程序将重新打开"],
    [{ downloading: true, progress: 0 }, "正在下载"],
    [{ downloading: true, progress: 42 }, "正在下载 42%"],
    [{ error: "下载失败，请稍后重试", force: true }, "下载失败，请稍后重试"],
    [{ force: true, remoteName: "0.1.7" }, "请更新到 0.1.7 后继续使用"],
    [{ force: true }, "请更新后继续使用"],
    [{ remoteName: "0.1.7" }, "新版本 0.1.7"],
    [{}, "有新版本可以安装。"],
  ])("prompt line for %o is %s", (change, text) => {
    expect(updateMessage(state(change))).toBe(text);
  });

  it.each([
    [{ checking: true, hint: "x" }, "正在检查…"],
    [{ hint: "已是最新版本", localName: "0.1.6" }, "已是最新版本"],
    [{ localCode: 7, remoteCode: 8, remoteName: "0.1.7" }, "有新版本 0.1.7"],
    [{ localCode: 7, remoteCode: 8 }, "有新版本"],
    [{ localCode: 7, remoteCode: 7, localName: "0.1.6" }, "当前 0.1.6"],
    [{}, "当前版本"],
  ])("Mine line for %o is %s", (change, text) => {
    expect(updateStatusLine(state(change))).toBe(text);
  });
});

describe("update store", () => {
  it("a silent check that finds a compulsory version shows a prompt that cannot be dismissed", async () => {
    const fake = fakeHost();
    const store = createUpdateStore(fake.host);
    const done = store.checkForUpdate(false);
    expect(store.getState().checking).toBe(true);
    fake.answer("check_app_update", { ...offer, force: true });
    await done;
    expect(store.getState()).toMatchObject({
      checking: false,
      visible: true,
      force: true,
      remoteCode: 8,
    });
    store.dismissUpdate();
    expect(store.getState().visible).toBe(true);
  });

  it("manual and silent checks report failures and up-to-date differently", async () => {
    const fake = fakeHost();
    const store = createUpdateStore(fake.host);
    let done = store.checkForUpdate(true);
    fake.answer("check_app_update", { ...offer, available: false, remoteCode: 7 });
    await done;
    expect(store.getState()).toMatchObject({
      hint: "已是最新版本",
      visible: false,
      hintIsError: false,
    });

    done = store.checkForUpdate(true);
    fake.fail("check_app_update", "  ");
    await done;
    expect(store.getState()).toMatchObject({ hint: "暂时无法检查更新", hintIsError: true });

    done = store.checkForUpdate(false);
    fake.fail("check_app_update", "暂时无法检查更新");
    await done;
    expect(store.getState()).toMatchObject({ hint: "暂时无法检查更新", hintIsError: false });
  });

  it("download clamps progress, ignores non-numbers and ends the subscription", async () => {
    const fake = fakeHost();
    const store = createUpdateStore(fake.host);
    const done = store.startUpdate();
    expect(store.getState()).toMatchObject({ downloading: true, visible: true, progress: 0 });
    fake.push(150);
    expect(store.getState().progress).toBe(100);
    fake.push(-5);
    expect(store.getState().progress).toBe(0);
    fake.push("40");
    fake.push(Number.NaN);
    expect(store.getState().progress).toBe(0);

    void store.checkForUpdate(true);
    expect(fake.calls).not.toContain("check_app_update");

    fake.fail("install_app_update", "没有权限覆盖当前程序");
    await done;
    expect(store.getState()).toMatchObject({ downloading: false, error: "没有权限覆盖当前程序" });
    expect(fake.handlers.size).toBe(0);

    const retry = store.startUpdate();
    fake.answer("install_app_update", null);
    await retry;
    expect(store.getState()).toMatchObject({ applying: true, progress: 100, error: undefined });
    store.dismissUpdate();
    expect(store.getState().visible).toBe(true);
  });

  it("loads the local version once and ignores a failure", async () => {
    const fake = fakeHost();
    const store = createUpdateStore(fake.host);
    let done = store.loadLocalVersion();
    fake.fail("app_version", "x");
    await done;
    expect(store.getState().localCode).toBeUndefined();
    done = store.loadLocalVersion();
    fake.answer("app_version", { code: 7, name: "0.1.6" });
    await done;
    await store.loadLocalVersion();
    expect(store.getState()).toMatchObject({ localCode: 7, localName: "0.1.6" });
    expect(fake.calls.filter((c) => c === "app_version")).toHaveLength(2);
  });
});
