// The Mine page: larger text across a restart, both passwords, the device lock, documents, logout.
import { By, type WebDriver } from "selenium-webdriver";
import { startDemoBackend, type DemoBackend } from "./support/demoBackend";
import { PIN, STAFF, enterPin, setFirstPin, signIn, waitForUsableShell } from "./support/flows";
import { openRailPage, walkNotices } from "./support/messageFlows";
import { hostCall, plainToken } from "./support/pageHost";
import {
  alertSaying,
  byText,
  clickText,
  fieldWithPlaceholder,
  screenshot,
  typeInto,
  waitFor,
  waitGone,
} from "./support/screen";
import { quitQuietly, startAppLauncher, type AppLauncher } from "./support/webKitDriver";

// WebKit's network process writes local storage about a second after a change.
const STORAGE_FLUSH_MS = 2_000;
const NEW_PIN = "1357";
const NEW_PASSWORD = "demo5678";

let backend: DemoBackend;
let launcher: AppLauncher;
let driver: WebDriver;

beforeAll(async () => {
  backend = await startDemoBackend("mine-page", ":memory:", { keepAnnouncements: true });
  launcher = await startAppLauncher("mine-page");
  driver = await launcher.launch();
  await signIn(driver);
  await setFirstPin(driver);
  await waitForUsableShell(driver);
  await walkNotices(driver);
});

afterAll(async () => {
  await quitQuietly(driver);
  await launcher?.stop();
  await backend?.stop();
});

const card = (title: string) =>
  By.xpath(`//section[contains(@class,"surface-card")][@aria-label="${title}"]`);

async function cardButton(title: string, label: string) {
  const box = await waitFor(driver, card(title));
  return box.findElement(By.xpath(`.//button[normalize-space(.)="${label}"]`));
}

async function baseFontSize(): Promise<string> {
  return (await driver.executeScript("return getComputedStyle(document.body).fontSize")) as string;
}

async function signInAs(password: string) {
  await signIn(driver, { ...STAFF, password });
}

describe("the Mine page", () => {
  it("shows the account, its cards and the running version in one column", async () => {
    await openRailPage(driver, "我的");
    await waitFor(driver, byText("p", `账号 ${STAFF.username} · 员工`));
    await waitFor(driver, byText("p", "当前 0.1.6"));
    const width = (await driver.executeScript(
      'return document.querySelector(".mine-column").getBoundingClientRect().width',
    )) as number;
    expect(width).toBeLessThanOrEqual(640);
    await screenshot(driver, "mine-page");
  });

  it("enlarges the whole UI at once and keeps it across a restart", async () => {
    expect(await baseFontSize()).toBe("14px");
    await (await cardButton("字号加大", "打开")).click();
    await waitFor(driver, byText("p", "字号已加大，适合长时间看单"));
    expect(await baseFontSize()).toBe("16px");
    await screenshot(driver, "mine-larger-text");

    await driver.sleep(STORAGE_FLUSH_MS);
    await driver.quit();
    driver = await launcher.launch();
    await waitForUsableShell(driver);
    expect(await baseFontSize()).toBe("16px");
    await openRailPage(driver, "我的");
    await waitFor(driver, byText("p", "字号已加大，适合长时间看单"));
    await screenshot(driver, "mine-larger-text-after-restart");
    await (await cardButton("字号加大", "关闭")).click();
    expect(await baseFontSize()).toBe("14px");
  });

  it("binds the account to this computer and frees it again", async () => {
    const profile = (await hostCall(driver, "device_profile", {})) as { name: string };
    await (await cardButton("设备锁", "开启")).click();
    await waitFor(driver, byText("p", `已绑定 ${profile.name || "当前电脑"}`));
    await screenshot(driver, "mine-device-lock-on");
    await (await cardButton("设备锁", "关闭")).click();
    await waitFor(driver, byText("p", "关闭后，这个账号可以在其他设备登录"));
  });

  it("changes the lock password: the new one unlocks, the old one does not", async () => {
    await typeInto(driver, fieldWithPlaceholder("当前锁屏密码"), PIN);
    await typeInto(driver, fieldWithPlaceholder("新锁屏密码（4–8 位数字）"), NEW_PIN);
    await typeInto(driver, fieldWithPlaceholder("确认新锁屏密码"), NEW_PIN);
    await clickText(driver, "button", "保存锁屏密码");
    await waitFor(driver, byText("div", "锁屏密码已更新"));
    await screenshot(driver, "mine-lock-password-changed");

    await clickText(driver, "button", "锁屏");
    await enterPin(driver, PIN);
    await waitFor(driver, alertSaying("锁屏密码不对"));
    await enterPin(driver, NEW_PIN);
    await waitForUsableShell(driver);
  });

  it("opens both documents and comes back", async () => {
    await clickText(driver, "button", "用户协议");
    await waitFor(driver, By.css(".document-viewer"));
    await screenshot(driver, "mine-terms");
    await clickText(driver, "button", "关闭");
    await waitGone(driver, ".document-viewer");
    await clickText(driver, "button", "隐私政策");
    await waitFor(driver, By.css(".document-viewer"));
    await screenshot(driver, "mine-privacy");
    await clickText(driver, "button", "关闭");
    await waitGone(driver, ".document-viewer");
  });

  it("changes the login password, ending the account's other sessions", async () => {
    const other = (await hostCall(driver, "api_call", {
      method: "POST",
      path: "/auth/login",
      query: {},
      body: { username: STAFF.username, password: STAFF.password, deviceId: "other-pc" },
      token: null,
    })) as { token: string };
    const mine = await plainToken(driver);
    expect(other.token).not.toBe(mine);

    await typeInto(driver, fieldWithPlaceholder("当前密码"), STAFF.password);
    await typeInto(driver, fieldWithPlaceholder("新密码（至少 6 位）"), NEW_PASSWORD);
    await typeInto(driver, fieldWithPlaceholder("确认新密码"), NEW_PASSWORD);
    await clickText(driver, "button", "保存");
    await waitFor(driver, byText("div", "密码已更新"));
    await screenshot(driver, "mine-login-password-changed");

    const me = (token: string) =>
      hostCall(driver, "api_call", {
        method: "GET",
        path: "/auth/me",
        query: {},
        body: null,
        token,
      });
    await expect(me(other.token)).rejects.toThrow(/401/);
    await expect(me(mine)).resolves.toBeTruthy();
  });

  it("logs out; the old password no longer signs in, the new one does", async () => {
    await clickText(driver, "button", "退出登录");
    await signInAs(STAFF.password);
    await waitFor(driver, alertSaying("账号或密码错误"));
    await screenshot(driver, "mine-old-password-refused");
    await signInAs(NEW_PASSWORD);
    await waitForUsableShell(driver);
  });
});
