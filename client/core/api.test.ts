import { apiRequest } from "./api";
import { ApiError } from "./apiError";
import { getDeviceProfile, saveTextFile } from "./device";
import { loadSession, saveSession } from "./session";
import { SESSION_KEY } from "./storageKeys";
import { callsOf, fakeHost, makeSession } from "./testing/fakeHost";

vi.mock("./host");

function failWith(failure: unknown) {
  fakeHost({
    api_call: () => {
      throw failure;
    },
  });
}

let logouts = 0;
const countLogout = () => logouts++;

beforeEach(() => {
  localStorage.clear();
  logouts = 0;
  window.addEventListener("qx-logout", countLogout);
});

afterEach(() => {
  window.removeEventListener("qx-logout", countLogout);
  vi.clearAllMocks();
});

describe("request arguments", () => {
  it.each([
    ["GET with a body sends a null body", "GET", { body: { a: 1 } }, {}, null],
    ["POST without options sends empty objects", "POST", undefined, {}, {}],
    [
      "POST sends its body and query",
      "POST",
      { body: { a: 1 }, query: { q: "x" } },
      { q: "x" },
      { a: 1 },
    ],
  ] as const)("%s", async (_name, method, options, query, body) => {
    fakeHost({ api_call: () => ({ ok: true }) });
    await expect(apiRequest(method, "/orders", options)).resolves.toEqual({ ok: true });
    expect(callsOf("api_call")).toEqual([{ method, path: "/orders", query, body, token: null }]);
  });

  it("sends the stored token, or the passed one, or none when passed as null", async () => {
    fakeHost({ api_call: () => ({}) });
    await saveSession(makeSession({ token: "stored-token" }));
    await apiRequest("GET", "/me/badges");
    await apiRequest("GET", "/auth/me", { token: "other" });
    await apiRequest("POST", "/auth/login", { token: null });
    expect(callsOf("api_call").map((args) => args.token)).toEqual(["stored-token", "other", null]);
  });
});

describe("error mapping", () => {
  it.each([
    ["0:网络连接失败，请稍后再试", 0, "网络连接失败，请稍后再试"],
    ["网络连接失败", 0, "网络连接失败"],
    ["500:第一行\n第二行", 500, "第一行\n第二行"],
    ["404:", 404, ""],
    ["x404:找不到", 0, "x404:找不到"],
    [new Error("boom"), 0, "请求失败"],
    [{ status: 500 }, 0, "请求失败"],
    [undefined, 0, "请求失败"],
  ])("%j becomes status %i with %j", async (failure, status, message) => {
    failWith(failure);
    const error = await apiRequest("GET", "/x").catch((e: unknown) => e);
    expect(error).toBeInstanceOf(ApiError);
    expect(error).toMatchObject({ status, message });
  });
});

describe("the 401 rule", () => {
  it("ends the Session and announces the logout when the call carried a token", async () => {
    failWith("401:登录已失效，请重新登录");
    await saveSession(makeSession({ token: "expired" }));
    const error = await apiRequest("GET", "/me/badges").catch((e: unknown) => e);
    expect(error).toMatchObject({ status: 401, message: "登录已失效，请重新登录" });
    expect(localStorage.getItem(SESSION_KEY)).toBeNull();
    expect(logouts).toBe(1);
  });

  it.each([
    ["passed as null", { token: null }],
    ["passed as empty text", { token: "" }],
  ])("leaves the Session in place when the token was %s", async (_name, options) => {
    failWith("401:账号或密码错误");
    await saveSession(makeSession({ token: "kept" }));
    await expect(apiRequest("POST", "/auth/login", options)).rejects.toMatchObject({ status: 401 });
    expect((await loadSession())?.token).toBe("kept");
    expect(logouts).toBe(0);
  });

  it("leaves a newer sign-in alone when a call made with the old token ends in 401", async () => {
    await saveSession(makeSession({ token: "old" }));
    let answer: (failure: unknown) => void = () => undefined;
    fakeHost({ api_call: () => new Promise((_resolve, fail) => (answer = fail)) });
    const pending = apiRequest("GET", "/me/badges").catch((e: unknown) => e);
    await vi.waitFor(() => expect(callsOf("api_call")).toHaveLength(1));
    await saveSession(makeSession({ token: "new" }));
    answer("401:登录已失效，请重新登录");
    expect(await pending).toMatchObject({ status: 401 });
    expect((await loadSession())?.token).toBe("new");
    expect(logouts).toBe(0);
  });

  it("does not log out on other statuses", async () => {
    failWith("403:没有权限");
    await saveSession(makeSession());
    await expect(apiRequest("GET", "/x")).rejects.toMatchObject({ status: 403 });
    expect(logouts).toBe(0);
    expect(await loadSession()).toBeDefined();
  });
});

describe("device commands", () => {
  it("reads the device profile tolerantly", async () => {
    fakeHost({ device_profile: () => ({ id: "abc", name: 5 }) });
    await expect(getDeviceProfile()).resolves.toEqual({ id: "abc", name: "" });
  });

  it.each([
    [true, true],
    [false, false],
    ["true", false],
  ])("save_text_file answering %j reports %j", async (answer, saved) => {
    fakeHost({ save_text_file: () => answer });
    await expect(saveTextFile("司机.csv", "a,b")).resolves.toBe(saved);
    expect(callsOf("save_text_file")).toEqual([{ defaultName: "司机.csv", contents: "a,b" }]);
  });
});
