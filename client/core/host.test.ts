import { deflateRawSync } from "node:zlib";
import { callHost, listenHost } from "./host";

function installHandler(postMessage: (message: unknown) => Promise<string>) {
  window.webkit = { messageHandlers: { varnik: { postMessage } } };
}

afterEach(() => {
  delete window.webkit;
});

describe("callHost", () => {
  it("posts the command with its named arguments and yields the parsed result", async () => {
    const post = vi.fn(async () => '{"id":"d"}');
    installHandler(post);
    await expect(callHost("device_profile")).resolves.toEqual({ id: "d" });
    await callHost("save_text_file", { defaultName: "a.csv", contents: "x" });
    expect(post.mock.calls).toEqual([
      [{ cmd: "device_profile", args: {} }],
      [{ cmd: "save_text_file", args: { defaultName: "a.csv", contents: "x" } }],
    ]);
  });

  it.each([
    ["a string", "500:服务异常"],
    ["an Error", new Error("500:服务异常")],
  ])("passes on the host's text when WebKit rejects with %s", async (_kind, rejection) => {
    installHandler(() => Promise.reject(rejection));
    await expect(callHost("api_call", {})).rejects.toBe("500:服务异常");
  });

  it.each([
    ["a text", '"1.0.3"', "1.0.3"],
    ["a flag", "false", false],
    ["null", "null", null],
  ])("yields %s the host sent as JSON text", async (_kind, text, value) => {
    installHandler(async () => text);
    await expect(callHost("app_version")).resolves.toEqual(value);
  });

  it("yields a large answer the host sent packed", async () => {
    const rows = Array.from({ length: 3000 }, (_, id) => ({
      id,
      shipperName: "临沂鑫源商贸有限公司",
    }));
    const packed = deflateRawSync(JSON.stringify({ items: rows })).toString("base64");
    installHandler(async () => `~${packed}`);
    await expect(callHost("api_call", {})).resolves.toEqual({ items: rows });
  });

  it.each([
    ["not JSON", "{cut"],
    ["packed text that is not base64", "~{cut"],
    ["packed bytes that do not inflate", `~${btoa("not deflated")}`],
    ["packed JSON cut short", `~${deflateRawSync('{"items":[1,2').toString("base64")}`],
  ])("fails with an error that is not text when the host's reply is %s", async (_kind, text) => {
    installHandler(async () => text);
    const failure: unknown = await callHost("api_call", {}).catch((error: unknown) => error);
    expect(failure).toBeInstanceOf(Error);
  });

  it("fails with a status-less text when there is no host", async () => {
    await expect(callHost("app_version")).rejects.toBe("0:未连接到桌面程序");
  });
});

describe("listenHost", () => {
  function push(event: string, payload: unknown) {
    window.dispatchEvent(new CustomEvent("varnik-host-event", { detail: { event, payload } }));
  }

  it("hands over the payloads of its event only, until unsubscribed", () => {
    const seen: unknown[] = [];
    const stop = listenHost("update-progress", (payload) => seen.push(payload));
    push("update-progress", 42);
    push("something-else", 1);
    window.dispatchEvent(new CustomEvent("varnik-host-event"));
    stop();
    push("update-progress", 43);
    expect(seen).toEqual([42]);
  });
});
