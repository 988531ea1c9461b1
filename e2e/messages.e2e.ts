// The start-up notice popup across sign-ins, and the messages centre's three tabs.
import { By, type WebDriver } from "selenium-webdriver";
import { startDemoBackend, type DemoBackend } from "./support/demoBackend";
import { setFirstPin, signIn, waitForUsableShell } from "./support/flows";
import {
  currentRailPage,
  logOutFromMine,
  noNoticeWithin,
  openRailPage,
  walkNotices,
} from "./support/messageFlows";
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

let backend: DemoBackend;
let launcher: AppLauncher;
let driver: WebDriver;

beforeAll(async () => {
  backend = await startDemoBackend("messages", ":memory:", { keepAnnouncements: true });
  launcher = await startAppLauncher("messages");
  driver = await launcher.launch();
});

afterAll(async () => {
  await quitQuietly(driver);
  await launcher?.stop();
  await backend?.stop();
});

const listRow = (text: string) =>
  By.xpath(`//section[contains(@class,"msg-list")]//li[.//*[normalize-space(.)="${text}"]]`);

async function rowTag(text: string): Promise<string> {
  return (await (await waitFor(driver, listRow(text))).findElement(By.css(".msg-tag"))).getText();
}

/** The class of the layer that receives a press in the middle of the window. */
async function topmostLayerAtCentre(): Promise<string> {
  return (await driver.executeScript(`
    const hit = document.elementFromPoint(innerWidth / 2, innerHeight / 2);
    return hit?.closest(".lock-overlay, .dialog-backdrop")?.classList[0] ?? "page";`)) as string;
}

describe("the notice popup", () => {
  it("walks a first sign-in through the three unseen announcements", async () => {
    await signIn(driver);
    // The popup starts with the shell, beneath the lock overlay that asks for the first PIN.
    await waitFor(driver, By.css('[role="dialog"][aria-label="公告 1/3"]'));
    expect(await topmostLayerAtCentre()).toBe("lock-overlay");
    await screenshot(driver, "notice-popup-beneath-lock-setup");
    await setFirstPin(driver);
    await waitForUsableShell(driver);
    expect(await topmostLayerAtCentre()).toBe("dialog-backdrop");
    const titles = await walkNotices(driver, async (_title, index) => {
      await screenshot(driver, `notice-popup-${index + 1}`);
    });
    expect(titles).toEqual(["公告 1/3", "公告 1/2", "公告"]);
  });

  it("shows nothing at the next sign-in on this computer", async () => {
    await logOutFromMine(driver);
    await signIn(driver);
    await waitForUsableShell(driver);
    expect(await noNoticeWithin(driver, 3_000)).toBe(true);
    await screenshot(driver, "notice-popup-none-second-sign-in");
  });

  it("shows a newly published announcement at the next sign-in", async () => {
    await backend.hook("POST", "notices", {
      title: "<b>系统升级通知</b>",
      content: "今晚 22:00 起停机升级\n预计 30 分钟",
    });
    await logOutFromMine(driver);
    await signIn(driver);
    await waitForUsableShell(driver);
    const titles = await walkNotices(driver, async () => {
      await waitFor(driver, byText("h3", "<b>系统升级通知</b>"));
      await screenshot(driver, "notice-popup-new-announcement");
    });
    expect(titles).toEqual(["公告"]);
  });
});

describe("notifications", () => {
  let orderNo = "";

  it("lists the notifications and opens one, which marks it read", async () => {
    const hooked = await backend.hook("POST", "order-notification", {
      username: "staff",
      title: "请跟进这单",
      content: "货主催问装车时间",
    });
    orderNo = String(hooked.orderNo);
    await openRailPage(driver, "消息");
    await waitFor(driver, listRow("请跟进这单"));
    expect(await rowTag("请跟进这单")).toBe("未读");
    await screenshot(driver, "messages-inbox");
    await (await waitFor(driver, listRow("成交被驳回"))).click();
    await waitFor(driver, byText("h2", "成交被驳回"));
    await driver.wait(async () => (await rowTag("成交被驳回")) !== "未读", 15_000);
    await screenshot(driver, "messages-inbox-opened");
  });

  it("deletes one and marks all read", async () => {
    await clickText(driver, "button", "删除这条");
    await waitGone(driver, ".msg-pane .msg-detail");
    expect(await driver.findElements(listRow("成交被驳回"))).toHaveLength(0);
    await clickText(driver, "button", "全部已读");
    await driver.wait(
      async () => (await driver.findElements(byText("span", "未读"))).length === 0,
      15_000,
    );
    await screenshot(driver, "messages-inbox-all-read");
  });

  it("opens the order a notification points at on the Orders page", async () => {
    await (await waitFor(driver, listRow("请跟进这单"))).click();
    await clickText(driver, "button", "打开订单");
    await driver.wait(async () => (await currentRailPage(driver)) === "订单", 15_000);
    await screenshot(driver, `messages-open-order-${orderNo}`);
  });

  it("clears the list", async () => {
    await openRailPage(driver, "消息");
    await waitFor(driver, listRow("请跟进这单"));
    await clickText(driver, "button", "清空");
    await waitFor(driver, byText("div", "没有通知"));
    await screenshot(driver, "messages-inbox-cleared");
  });
});

describe("announcements and calls", () => {
  it("lists the announcements", async () => {
    await clickText(driver, "button", "公告");
    await waitFor(driver, listRow("<b>系统升级通知</b>"));
    await screenshot(driver, "messages-announcements");
  });

  it("registers a work phone and refuses a wrong one with the backend's text", async () => {
    await clickText(driver, "button", "通话");
    const field = fieldWithPlaceholder("登记用来核对是谁在联系客户");
    await waitFor(driver, listRow("货主"));
    await typeInto(driver, field, "139 0539 8888");
    await clickText(driver, "button", "保存号码");
    await waitFor(driver, byText("div", "工作手机已保存"));
    expect(await (await waitFor(driver, field)).getAttribute("value")).toBe("13905398888");
    await screenshot(driver, "messages-work-phone-saved");

    await typeInto(driver, field, "123");
    await clickText(driver, "button", "保存号码");
    await waitFor(driver, alertSaying("工作手机号不对"));
    await screenshot(driver, "messages-work-phone-wrong");
  });
});
