import { clearSession, loadSession, normalizeSession, saveSession } from "./session";
import { restoreSession } from "./restoreSession";
import { SESSION_KEY } from "./storageKeys";
import { apiCalls, callsOf, fakeHost, makeSession, sealedForTests } from "./testing/fakeHost";

vi.mock("./host");

beforeEach(() => {
  localStorage.clear();
  fakeHost();
});

afterEach(() => vi.clearAllMocks());

const loginAnswer = {
  token: "t-login",
  expiresIn: 7200,
  pendingAcceptCount: "3",
  employee: {
    id: 12,
    username: "lisi",
    displayName: "李四",
    groupType: "dispatcher",
    permissions: ["orders", 5],
    workStatus: "resting",
  },
  deviceLock: { enabled: 1, deviceName: "前台", thisDevice: "true" },
};

describe("normalizeSession", () => {
  it("reads a full login answer", () => {
    expect(normalizeSession(loginAnswer)).toEqual({
      token: "t-login",
      expiresIn: 7200,
      id: 12,
      username: "lisi",
      displayName: "李四",
      groupType: "dispatcher",
      permissions: ["orders", "5"],
      workStatus: "resting",
      pendingAcceptCount: 3,
      isManager: false,
      deviceLock: { enabled: true, deviceName: "前台", thisDevice: true },
    });
  });

  it("falls back to defaults for an empty or ill-typed answer", () => {
    expect(normalizeSession(null)).toEqual(
      makeSession({
        token: "",
        expiresIn: 0,
        id: 0,
        username: "",
        displayName: "",
        groupType: "",
      }),
    );
    expect(normalizeSession({ employee: [], deviceLock: "x", token: 5 }).token).toBe("");
  });

  it.each([
    [{ isManager: "1" }, true],
    [{ isManager: true }, true],
    [{ groupType: "MANAGER" }, true],
    [{ groupType: "Manager", isManager: false }, true],
    [{ isManager: "yes" }, false],
    [{ groupType: "managers" }, false],
  ])("employee %j makes a manager: %j", (employee, isManager) => {
    expect(normalizeSession({ token: "t", employee }).isManager).toBe(isManager);
  });

  it.each([
    ["permissions first", { permissions: ["a"], dorvelPermissions: ["b"] }, ["a"]],
    [
      "the other list when permissions is not one",
      { permissions: "a", dorvelPermissions: [1] },
      ["1"],
    ],
    ["an empty list is still a list", { permissions: [], dorvelPermissions: ["b"] }, []],
    ["the previous list without either", {}, ["old"]],
  ])("permissions: %s", (_name, employee, permissions) => {
    const previous = makeSession({ permissions: ["old"] });
    expect(normalizeSession({ employee }, previous).permissions).toEqual(permissions);
  });

  it("keeps the previous values that a me answer leaves empty or zero", () => {
    const previous = makeSession({
      token: "stored",
      expiresIn: 900,
      displayName: "张三",
      groupType: "manager",
      workStatus: "resting",
      pendingAcceptCount: 9,
      deviceLock: { enabled: true, deviceName: "旧电脑", thisDevice: true },
    });
    const session = normalizeSession(
      { expiresIn: 0, employee: { id: 7, username: "zhangsan", displayName: "" } },
      previous,
    );
    expect(session).toMatchObject({
      token: "stored",
      expiresIn: 900,
      displayName: "张三",
      groupType: "manager",
      isManager: true,
      workStatus: "resting",
      // These two come from the answer only.
      pendingAcceptCount: 0,
      deviceLock: { enabled: false, deviceName: "", thisDevice: false },
    });
  });
});

describe("stored Session", () => {
  it("stores the token only sealed and reads it back opened", async () => {
    const session = normalizeSession(loginAnswer);
    await saveSession(session);
    const stored = localStorage.getItem(SESSION_KEY) ?? "";
    expect(stored).not.toContain("t-login");
    expect(JSON.parse(stored).token).toBe(sealedForTests("t-login"));
    expect(await loadSession()).toEqual(session);
    expect(Object.keys(localStorage)).toEqual([SESSION_KEY]);
  });

  it.each([
    ["no record", null],
    ["text that is not JSON", "{not json"],
    ["a list", "[1]"],
    ["an empty token", JSON.stringify({ token: "", id: 1 })],
    ["a token that is not text", JSON.stringify({ token: 5 })],
    ["a token the host cannot open", JSON.stringify({ token: "plain-token" })],
  ])("%s loads as none", async (_name, text) => {
    if (text !== null) localStorage.setItem(SESSION_KEY, text);
    expect(await loadSession()).toBeUndefined();
    expect(localStorage.getItem(SESSION_KEY)).toBe(text);
  });

  it("fails to save when the host cannot seal, leaving nothing readable behind", async () => {
    fakeHost({
      protect_secret: () => {
        throw "0:密钥不可用";
      },
    });
    await expect(saveSession(makeSession({ token: "never-sealed" }))).rejects.toMatchObject({
      status: 0,
      message: "密钥不可用",
    });
    expect(localStorage.getItem(SESSION_KEY)).toBeNull();
  });

  it("clears the record", async () => {
    await saveSession(makeSession());
    await clearSession();
    expect(localStorage.getItem(SESSION_KEY)).toBeNull();
  });
});

describe("restoreSession", () => {
  it("asks /auth/me with the stored token and keeps what the answer leaves out", async () => {
    fakeHost({
      api_call: () => ({ employee: { id: 7, username: "zhangsan", workStatus: "resting" } }),
    });
    const stored = makeSession({
      token: "restore-token",
      displayName: "张三",
      pendingAcceptCount: 4,
    });
    const session = await restoreSession(stored);
    expect(apiCalls()).toEqual(["GET /auth/me"]);
    expect(callsOf("api_call")[0].token).toBe("restore-token");
    expect(session).toMatchObject({
      token: "restore-token",
      displayName: "张三",
      workStatus: "resting",
      pendingAcceptCount: 0,
    });
    expect(await loadSession()).toEqual(session);
  });

  it("passes the failure on", async () => {
    fakeHost({
      api_call: () => {
        throw "0:网络连接失败，请稍后再试";
      },
    });
    await expect(restoreSession(makeSession())).rejects.toMatchObject({ status: 0 });
  });
});
