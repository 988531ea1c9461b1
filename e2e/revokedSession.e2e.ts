// A session revoked on the backend ends at the app's next call.
import type { WebDriver } from "selenium-webdriver";
import { startDemoBackend, type DemoBackend } from "./support/demoBackend";
import {
  AGREEMENT_BOX,
  LOGIN_HEADING,
  STAFF,
  setFirstPin,
  signIn,
  waitForUsableShell,
} from "./support/flows";
import { fieldLabelled, screenshot, waitFor } from "./support/screen";
import { quitQuietly, startAppLauncher, type AppLauncher } from "./support/webKitDriver";

let backend: DemoBackend;
let launcher: AppLauncher;
let driver: WebDriver;

beforeAll(async () => {
  backend = await startDemoBackend("revoked-session");
  launcher = await startAppLauncher("revoked-session");
  driver = await launcher.launch();
});

afterAll(async () => {
  await quitQuietly(driver);
  await launcher?.stop();
  await backend?.stop();
});

describe("a session revoked on the backend", () => {
  it("returns the user to a fresh login screen at the next call", async () => {
    await signIn(driver);
    await setFirstPin(driver);
    await waitForUsableShell(driver);

    const revoked = await backend.hook("POST", "revoke-sessions", { username: STAFF.username });
    expect(revoked.revoked).toBe(1);
    // The work-status toggle is a call of its own, made at once. Pressed inside the page: a badge
    // poll may meet the revoked session first and take the shell away under a driver's click.
    await driver.executeScript(`document.querySelector("button.rail-work")?.click();`);

    await waitFor(driver, LOGIN_HEADING);
    expect(
      await driver.executeScript(`return localStorage.getItem("qx.desktop.session")`),
    ).toBeNull();
    expect(await (await waitFor(driver, fieldLabelled("账号"))).getAttribute("value")).toBe("");
    expect(await (await waitFor(driver, AGREEMENT_BOX)).isSelected()).toBe(false);
    await screenshot(driver, "revoked-back-to-login");
  });
});
