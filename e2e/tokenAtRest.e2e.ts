// The session token never lies in the clear in the app's data folder, which
// also holds the web view's storage.
import type { WebDriver } from "selenium-webdriver";
import { startDemoBackend, type DemoBackend } from "./support/demoBackend";
import { setFirstPin, signIn, waitForUsableShell } from "./support/flows";
import { filesHolding } from "./support/fileScan";
import { plainToken, sealedToken } from "./support/pageHost";
import { quitQuietly, startAppLauncher, type AppLauncher } from "./support/webKitDriver";

let backend: DemoBackend;
let launcher: AppLauncher;
let driver: WebDriver;

beforeAll(async () => {
  backend = await startDemoBackend("token-at-rest");
  launcher = await startAppLauncher("token-at-rest");
  driver = await launcher.launch();
});

afterAll(async () => {
  await quitQuietly(driver);
  await launcher?.stop();
  await backend?.stop();
});

describe("the signed-in token at rest", () => {
  it("is stored sealed: no file of the data folder holds it, while running or after quitting", async () => {
    await signIn(driver);
    await setFirstPin(driver);
    await waitForUsableShell(driver);
    const token = await plainToken(driver);
    const sealed = await sealedToken(driver);
    expect(token.length).toBeGreaterThanOrEqual(16);
    expect(sealed).not.toContain(token);
    // The scan looks where the Session really is: once WebKit has written local
    // storage (a moment after the change), the sealed form is found there.
    await driver.wait(async () => filesHolding(launcher.dataDir, sealed).length > 0, 15_000);
    expect(filesHolding(launcher.dataDir, token)).toEqual([]);

    await driver.quit();
    expect(filesHolding(launcher.dataDir, token)).toEqual([]);
  });
});
