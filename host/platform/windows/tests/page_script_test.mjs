// The page script of page_script.cpp, run against a stand-in for WebView2's
// message channel: the page gets the handler client/core/host.ts calls, each
// promise settles from the reply with its number, and pushed events become
// "varnik-host-event" CustomEvents.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { test } from "node:test";
import vm from "node:vm";

const source = readFileSync(new URL("../page_script.cpp", import.meta.url), "utf8");
const script = source.match(/LR"script\(([\s\S]*)\)script"/)[1];

function loadPage() {
  const channel = new EventTarget();
  channel.posted = [];
  channel.postMessage = (message) => channel.posted.push(structuredClone(message));
  const page = new EventTarget();
  page.chrome = { webview: channel };
  const reply = (data) => channel.dispatchEvent(Object.assign(new Event("message"), { data }));
  vm.runInNewContext(script, { window: page, Map, Object, Promise, CustomEvent });
  return { page, channel, reply };
}

test("calls are posted with a number and settled by the reply that carries it", async () => {
  const { page, channel, reply } = loadPage();
  const handler = page.webkit.messageHandlers.varnik;
  const first = handler.postMessage({ cmd: "app_version", args: {} });
  const second = handler.postMessage({ cmd: "device_profile", args: {} });
  assert.deepEqual(channel.posted, [
    { id: 1, call: { cmd: "app_version", args: {} } },
    { id: 2, call: { cmd: "device_profile", args: {} } },
  ]);
  reply({ id: 2, error: "未知命令" });
  reply({ id: 1, result: '{"code":7}' });
  reply({ id: 1, result: "ignored: already settled" });
  assert.equal(await first, '{"code":7}');
  await assert.rejects(second, (error) => error === "未知命令");
});

test("pushed events reach the window as varnik-host-event", () => {
  const { page, reply } = loadPage();
  const seen = [];
  page.addEventListener("varnik-host-event", (event) => seen.push(event.detail));
  reply({ event: "update-progress", payload: 40 });
  reply(null);
  reply("text");
  // The details are objects of the page's realm: compare their JSON.
  assert.equal(JSON.stringify(seen), '[{"event":"update-progress","payload":40}]');
});

test("the handler cannot be replaced by the page", () => {
  const { page } = loadPage();
  const handler = page.webkit.messageHandlers.varnik;
  assert.throws(() => {
    page.webkit = {};
  });
  assert.equal(page.webkit.messageHandlers.varnik, handler);
});
