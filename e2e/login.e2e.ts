// First start: the login screen, the agreement rule and the two documents.
import type { WebDriver } from "selenium-webdriver";
import { By } from "selenium-webdriver";
import { startDemoBackend, type DemoBackend } from "./support/demoBackend";
import { AGREEMENT_BOX, LOGIN_HEADING, STAFF, fillLogin } from "./support/flows";
import {
  alertSaying,
  byText,
  clickText,
  fieldLabelled,
  screenshot,
  waitFor,
  waitGone,
} from "./support/screen";
import { quitQuietly, startAppLauncher, type AppLauncher } from "./support/webKitDriver";

const VIEWER = ".document-viewer";
const VIEWER_TITLE = By.css(".document-viewer h1");

let backend: DemoBackend;
let launcher: AppLauncher;
let driver: WebDriver;

beforeAll(async () => {
  backend = await startDemoBackend("login");
  launcher = await startAppLauncher("login");
  driver = await launcher.launch();
});

afterAll(async () => {
  await quitQuietly(driver);
  await launcher?.stop();
  await backend?.stop();
});

describe("a first start", () => {
  it("shows the login screen of the embedded UI", async () => {
    await waitFor(driver, LOGIN_HEADING);
    expect(await driver.getCurrentUrl()).toBe("app://localhost/index.html");
    await waitFor(
      driver,
      byText("p", "电脑上接单、跟单、记业绩。和手机端同一套账号、同一套订单。"),
    );
    expect(await (await waitFor(driver, AGREEMENT_BOX)).isSelected()).toBe(false);
    await screenshot(driver, "login-first-start");
  });

  it("refuses to sign in with the agreement box unticked and sends nothing", async () => {
    await fillLogin(driver, STAFF.username, STAFF.password);
    await clickText(driver, "button", "登录");
    await waitFor(driver, alertSaying("请先阅读并同意用户协议和隐私政策"));
    expect(await backend.loginCalls()).toBe(0);
    await screenshot(driver, "login-agreement-unticked");
  });

  it("reads the agreement, follows its link to the privacy policy and closes back to the form as it was", async () => {
    await (await waitFor(driver, AGREEMENT_BOX)).click();
    await clickText(driver, "button", "《用户协议》");
    await waitFor(driver, By.css(VIEWER));
    expect(await (await waitFor(driver, VIEWER_TITLE)).getText()).toBe("VarnikCRM 用户协议");
    await screenshot(driver, "login-terms");

    const links = await driver.findElements(By.css(".document-viewer article button"));
    await links[links.length - 1].click();
    await driver.wait(
      async () => (await (await waitFor(driver, VIEWER_TITLE)).getText()) === "VarnikCRM 隐私政策",
      10_000,
    );
    await screenshot(driver, "login-privacy");

    await clickText(driver, "button", "关闭");
    await waitGone(driver, ".document-viewer");
    expect(await (await waitFor(driver, fieldLabelled("账号"))).getAttribute("value")).toBe(
      STAFF.username,
    );
    expect(await (await waitFor(driver, fieldLabelled("密码"))).getAttribute("value")).toBe(
      STAFF.password,
    );
    expect(await (await waitFor(driver, AGREEMENT_BOX)).isSelected()).toBe(true);
    expect(await backend.loginCalls()).toBe(0);
  });
});
