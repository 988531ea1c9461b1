// The real bridge under many calls at once and a reload in the middle of
// them, and the window's icon as the desktop sees it. One app start.
import { execFileSync } from "node:child_process";
import type { WebDriver } from "selenium-webdriver";
import {
  callsAllAtOnce,
  callsOneByOne,
  reloadWithCallsInFlight,
  type BridgeCall,
} from "./support/bridgeBatches";
import { startDemoBackend, type DemoBackend } from "./support/demoBackend";
import { LOGIN_HEADING, STAFF } from "./support/flows";
import { hostCall } from "./support/pageHost";
import { screenshot, waitFor } from "./support/screen";
import { quitQuietly, startAppLauncher, type AppLauncher } from "./support/webKitDriver";

let backend: DemoBackend;
let launcher: AppLauncher;
let driver: WebDriver;
let calls: BridgeCall[];
let expected: string[];

// Order reads answer at once (found or "订单不存在"); sign-ins of unknown
// names spend a password hash each, so some calls are still running late.
function mixedCalls(token: string, device: { id: string; name: string }): BridgeCall[] {
  return Array.from({ length: 200 }, (_, index) =>
    index % 10 === 9
      ? {
          cmd: "api_call",
          args: {
            method: "POST",
            path: "/auth/login",
            query: {},
            body: {
              username: `visitor-${index}`,
              password: "not-this-one",
              deviceId: device.id,
              deviceName: device.name,
            },
            token: null,
          },
        }
      : {
          cmd: "api_call",
          args: { method: "GET", path: `/orders/${index + 1}`, query: {}, body: null, token },
        },
  );
}

beforeAll(async () => {
  backend = await startDemoBackend("bridge-concurrency");
  launcher = await startAppLauncher("bridge-concurrency");
  driver = await launcher.launch();
  const device = (await hostCall(driver, "device_profile", {})) as { id: string; name: string };
  const signedIn = (await hostCall(driver, "api_call", {
    method: "POST",
    path: "/auth/login",
    query: {},
    body: { ...STAFF, deviceId: device.id, deviceName: device.name },
    token: null,
  })) as { token: string };
  calls = mixedCalls(signedIn.token, device);
  expected = await callsOneByOne(driver, calls);
});

afterAll(async () => {
  await quitQuietly(driver);
  await launcher?.stop();
  await backend?.stop();
});

describe("the host bridge under load", () => {
  it("gives each of 200 calls started at once its own answer", async () => {
    // The answers one by one are the reference: some orders, some refusals.
    expect(expected.filter((o) => o.startsWith("order ")).length).toBeGreaterThan(0);
    expect(expected.filter((o) => o.includes("订单不存在")).length).toBeGreaterThan(0);
    expect(expected.filter((o, i) => i % 10 === 9 && o.startsWith("error ")).length).toBe(20);

    const { outcomes, settledOrder } = await callsAllAtOnce(driver, calls);

    expect(outcomes).toEqual(expected);
    expect([...settledOrder].sort((a, b) => a - b)).toEqual(calls.map((_, i) => i));
  });

  it("answers the new page after a reload with calls in flight, and keeps running", async () => {
    const settledBeforeReload = await reloadWithCallsInFlight(driver, calls);
    expect(settledBeforeReload).toBeLessThan(calls.length);

    // Straight away, while answers meant for the old page may still arrive.
    const { outcomes } = await callsAllAtOnce(driver, calls);
    expect(outcomes).toEqual(expected);
    expect(await hostCall(driver, "app_version", {})).toEqual({ code: 7, name: "0.1.6" });
    await waitFor(driver, LOGIN_HEADING);
    await screenshot(driver, "bridge-after-reload-with-calls-in-flight");
  });

  it("shows the program's icon at 32, 128 and 256 pixels on the window", () => {
    const windows = execFileSync("xdotool", ["search", "--name", "^VarnikCRM$"], {
      encoding: "utf8",
    })
      .trim()
      .split("\n");
    const icons = windows.map((id) =>
      execFileSync("xprop", ["-len", "1000000", "-id", id, "_NET_WM_ICON", "WM_CLASS"], {
        encoding: "utf8",
        maxBuffer: 64 << 20,
      }),
    );
    const shown = icons.find((text) => text.includes("Icon ("));
    expect(shown).toBeDefined();
    expect([...shown!.matchAll(/Icon \((\d+) x (\d+)\)/g)].map((m) => `${m[1]}x${m[2]}`)).toEqual([
      "32x32",
      "128x128",
      "256x256",
    ]);
    // The desktop entry finds the window by this class.
    expect(shown).toMatch(/WM_CLASS\(STRING\) = "varnik-desktop"/);
  });
});
