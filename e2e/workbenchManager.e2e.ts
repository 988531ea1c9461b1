// A manager's team management: a rejected review, a dispatched demand that the subordinate then
// sees, and a released device lock.
import { By, type WebDriver } from "selenium-webdriver";
import { startDemoBackend, type DemoBackend } from "./support/demoBackend";
import {
  PIN,
  STAFF,
  enterPin,
  railPages,
  setFirstPin,
  signIn,
  waitForUsableShell,
} from "./support/flows";
import { backendGet, hostCall } from "./support/pageHost";
import { byText, clickText, screenshot, typeInto, waitFor } from "./support/screen";
import { quitQuietly, startAppLauncher, type AppLauncher } from "./support/webKitDriver";
import {
  backendPost,
  boardTab,
  currentRailPage,
  freshWorkbench,
  openModuleTile,
  openRailPage,
} from "./support/workbenchFlows";

const MANAGER = { username: "manager", password: "demo1234", displayName: "王建国" };

let backend: DemoBackend;
let staffApp: AppLauncher;
let managerApp: AppLauncher;
let driver: WebDriver | undefined;

beforeAll(async () => {
  backend = await startDemoBackend("workbench-manager");
  staffApp = await startAppLauncher("workbench-manager-staff");
  managerApp = await startAppLauncher("workbench-manager-manager");
});

afterAll(async () => {
  await quitQuietly(driver);
  await staffApp?.stop();
  await managerApp?.stop();
  await backend?.stop();
});

function app(): WebDriver {
  if (!driver) throw new Error("no app running");
  return driver;
}

async function ordersBadge(): Promise<string> {
  return (await railPages(app())).find((page) => page.label === "订单")?.badge ?? "";
}

/** The section of a team-screen block headed `heading`. */
function block(heading: string): By {
  return By.xpath(`//section[.//h3[normalize-space(.)="${heading}"]]`);
}

let ordersBadgeBefore = "";
let demandId = 0;

describe("a subordinate's computer", () => {
  it("binds the staff account to this computer", async () => {
    driver = await staffApp.launch();
    await signIn(app());
    await setFirstPin(app());
    await waitForUsableShell(app());
    const device = (await hostCall(app(), "device_profile", {})) as { id: string; name: string };
    await backendPost(app(), "/auth/device-lock", {
      enabled: true,
      deviceId: device.id,
      deviceName: device.name,
    });
    ordersBadgeBefore = await ordersBadge();
    await quitQuietly(driver);
    driver = undefined;
  });
});

describe("the manager", () => {
  type Review = { id: number; orderNo: string };
  let reviews: Review[] = [];

  it("sees the reviews on the board and opens one on the orders page", async () => {
    driver = await managerApp.launch();
    await signIn(app(), MANAGER);
    await waitForUsableShell(app());
    reviews = ((await backendGet(app(), "/reviews/pending")) as { items: Review[] }).items;
    expect(reviews.length).toBeGreaterThan(1);
    await openRailPage(app(), "工作台");
    await boardTab(app(), "待我审批");
    await waitFor(app(), byText("button", `待我审批 ${reviews.length}`));
    await waitFor(app(), byText("span", `团队管理${reviews.length}`));
    await screenshot(app(), "manager-home");
    await clickText(app(), "span", reviews[0].orderNo);
    await app().wait(async () => (await currentRailPage(app())) === "订单", 10_000);
  });

  it("rejects a review with a reason", async () => {
    await freshWorkbench(app());
    await openModuleTile(app(), "团队管理");
    await waitFor(app(), byText("h2", "团队管理"));
    const review = reviews[0];
    const reject = await (
      await waitFor(app(), block(review.orderNo))
    ).findElement(byText("button", "驳回"));
    expect(await reject.isEnabled()).toBe(false);
    const reason = By.xpath(
      `//section[.//h3[normalize-space(.)="${review.orderNo}"]]//input[@placeholder="驳回原因"]`,
    );
    await typeInto(app(), reason, "   ");
    expect(await reject.isEnabled()).toBe(false);
    await typeInto(app(), reason, "回单照片看不清，重新拍一张");
    await screenshot(app(), "team-reviews");
    await reject.click();
    await app().wait(
      async () => (await app().findElements(block(review.orderNo))).length === 0,
      10_000,
    );
    await waitFor(app(), byText("button", `审核 ${reviews.length - 1}`));
    await screenshot(app(), "team-review-rejected");
  });

  it("assigns a dispatch demand to 李晓梅", async () => {
    const pool = (await backendGet(app(), "/employee/dispatch/pool")) as {
      items: { id: number; demandNo: string }[];
    };
    const demand = pool.items[0];
    demandId = demand.id;
    await clickText(app(), "button", "配单");
    const card = await waitFor(
      app(),
      By.xpath(`//section[.//p[starts-with(normalize-space(.),"${demand.demandNo} ·")]]`),
    );
    const assign = await card.findElement(byText("button", "分配"));
    expect(await assign.isEnabled()).toBe(false);
    await (
      await card.findElement(
        By.xpath(`.//select/option[normalize-space(.)="${STAFF.displayName}"]`),
      )
    ).click();
    await screenshot(app(), "team-dispatch");
    await assign.click();
    await app().wait(
      async () =>
        (
          await app().findElements(
            By.xpath(`//p[starts-with(normalize-space(.),"${demand.demandNo} ·")]`),
          )
        ).length === 0,
      10_000,
    );
    await screenshot(app(), "team-dispatched");
  });

  it("releases 李晓梅's device lock", async () => {
    await clickText(app(), "button", "下级");
    const row = By.xpath(`//tr[td[normalize-space(.)="${STAFF.displayName}"]]`);
    await waitFor(
      app(),
      By.xpath(
        `//tr[td[normalize-space(.)="${STAFF.displayName}"]][td[normalize-space(.)="已锁"]]`,
      ),
    );
    await screenshot(app(), "team-members-locked");
    await (await (await waitFor(app(), row)).findElement(byText("button", "解除设备锁"))).click();
    await waitFor(
      app(),
      By.xpath(
        `//tr[td[normalize-space(.)="${STAFF.displayName}"]][td[normalize-space(.)="未锁"]]`,
      ),
    );
    await screenshot(app(), "team-members-released");
    await quitQuietly(driver);
    driver = undefined;
  });
});

describe("back on the subordinate's computer", () => {
  it("sees the dispatched order waiting to be accepted", async () => {
    driver = await staffApp.launch();
    const locked = await app().findElements(byText("h2", "已锁屏"));
    if (locked.length > 0) await enterPin(app(), PIN);
    await waitForUsableShell(app());
    await app().wait(
      async () => (await ordersBadge()) === String(Number(ordersBadgeBefore || 0) + 1),
      15_000,
    );
    const order = (await backendGet(app(), `/orders/${demandId}`)) as Record<string, unknown>;
    expect(JSON.stringify(order)).toContain(String(demandId));
    const me = (await backendGet(app(), "/auth/me")) as { deviceLock?: { enabled?: boolean } };
    expect(me.deviceLock?.enabled).toBe(false);
    await screenshot(app(), "staff-after-dispatch");
  });
});
