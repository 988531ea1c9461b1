import { apiCalls, callsOf, fakeHost } from "../../core/testing/fakeHost";
import { changePin, fetchLockStatus, resetPin, setFirstPin } from "./lockApi";

vi.mock("../../core/host");

let answer: unknown = {};

beforeEach(() => {
  fakeHost({ api_call: (args) => (args.method === "GET" ? answer : {}) });
});
afterEach(() => vi.clearAllMocks());

describe("lock calls", () => {
  it.each([
    [{ desktopLockSet: true }, true],
    [{ desktopLockSet: "true" }, false],
    [{ desktopLockSet: 1 }, false],
    [null, false],
  ])("status %j means a lock password exists: %j", async (status, has) => {
    answer = status;
    await expect(fetchLockStatus("tok-9")).resolves.toBe(has);
    expect(callsOf("api_call")[0]).toMatchObject({ body: null, token: "tok-9" });
  });

  it.each([
    ["setting", () => setFirstPin("123")],
    ["changing", () => changePin("1234", "12a4")],
    ["resetting", () => resetPin("secret", "123456789")],
  ])("refuses a new password outside the rule when %s, without a call", async (_name, run) => {
    await expect(run()).rejects.toMatchObject({ message: "锁屏密码需要 4–8 位数字" });
    expect(apiCalls()).toEqual([]);
  });

  it("sends trimmed passwords and the login password as typed", async () => {
    await setFirstPin(" 1234 ");
    await changePin(" 99 ", " 5678 ");
    await resetPin(" pw ", " 2468 ");
    expect(callsOf("api_call").map(({ path, body }) => [path, body])).toEqual([
      ["/auth/desktop-lock", { pin: "1234" }],
      ["/auth/desktop-lock/change", { oldPin: "99", newPin: "5678" }],
      ["/auth/desktop-lock/reset", { loginPassword: " pw ", newPin: "2468" }],
    ]);
  });
});
