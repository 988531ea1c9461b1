// The address book against the demo backend: contacts created and edited, a linked order
// opened, appointments that raise desktop notifications (also after a restart) and leave
// calendar files in Downloads, and a manager moving contacts between colleagues.
import { mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { By, type WebDriver } from "selenium-webdriver";
import {
  MANAGER,
  MANAGER_PIN,
  ZHANGWEI,
  contactRow,
  dismissDuePopup,
  openAddressBook,
  openContact,
  pressInDialog,
  resumeSession,
  setInputValue,
  shanghaiMinutesAhead,
  signInToShell,
  waitForSecond,
} from "./support/addressBookFlows";
import { startDemoBackend, type DemoBackend } from "./support/demoBackend";
import { STAFF } from "./support/flows";
import { startNotificationServer, type NotificationServer } from "./support/notificationServer";
import { hostCall, plainToken } from "./support/pageHost";
import {
  alertSaying,
  byText,
  clickText,
  fieldLabelled,
  fieldWithPlaceholder,
  screenshot,
  typeInto,
  waitFor,
  waitGone,
} from "./support/screen";
import { quitQuietly, startAppLauncher, type AppLauncher } from "./support/webKitDriver";

const SHIPPER = "<b>测试</b>货主";
const SHIPPER_PHONE = "13812345678";
const DRIVER = "测试司机";
const TITLE = `预约沟通 · ${SHIPPER}`;
const ICS_NAME = "预约沟通 · _b_测试__b_货主";
// WebKit's network process writes local storage about a second after a change.
const STORAGE_FLUSH_MS = 2_000;

let backend: DemoBackend;
let notifications: NotificationServer;
let configHome: string;
let downloads: string;
const launchers: AppLauncher[] = [];
let staff: AppLauncher;
let driver: WebDriver | undefined;

beforeAll(async () => {
  // The app saves downloads in the desktop's Downloads folder, named in the user's dirs file.
  configHome = mkdtempSync(path.join(tmpdir(), "varnik-e2e-config-"));
  downloads = path.join(configHome, "Downloads");
  mkdirSync(downloads);
  writeFileSync(path.join(configHome, "user-dirs.dirs"), `XDG_DOWNLOAD_DIR="${downloads}"\n`);
  process.env.XDG_CONFIG_HOME = configHome;
  notifications = await startNotificationServer();
  backend = await startDemoBackend("address-book");
  staff = await launcher("address-book-staff");
  driver = await staff.launch();
});

afterAll(async () => {
  await quitQuietly(driver);
  for (const started of launchers) await started.stop();
  await backend?.stop();
  await notifications?.stop();
  rmSync(configHome, { recursive: true, force: true });
});

// A failed step leaves a picture of what was on screen.
afterEach(async ({ task }) => {
  if (task.result?.state === "fail" && driver) {
    await screenshot(driver, `address-book-failed-${task.name.slice(0, 40)}`).catch(() => "");
  }
});

async function launcher(name: string): Promise<AppLauncher> {
  const started = await startAppLauncher(name);
  launchers.push(started);
  return started;
}

/** Ends the current app and starts `next`'s; answers the new driver. */
async function switchTo(next: AppLauncher): Promise<WebDriver> {
  await quitQuietly(driver);
  driver = await next.launch();
  return driver;
}

const app = () => driver!;

function scopeButton(label: string): By {
  return By.xpath(`//div[@class="address-book-filters"]/button[normalize-space(.)="${label}"]`);
}

async function noticeSaying(text: string) {
  await waitFor(app(), By.xpath(`//*[@role="status"][normalize-space(.)="${text}"]`));
}

function icsFiles(): string[] {
  return readdirSync(downloads).filter((name) => name.endsWith(".ics"));
}

/** The calendar file's lines, the random UID and the stamp aside. */
function expectCalendarFile(file: string, agreed: string) {
  const start = new Date(`${agreed.replace(" ", "T")}:00+08:00`);
  const utc = (d: Date) => d.toISOString().replace(/[-:]/g, "").replace(/\.\d+/, "");
  const lines = readFileSync(path.join(downloads, file), "utf8").split("\r\n");
  expect(lines[4]).toMatch(new RegExp(`^UID:${utc(start)}-[0-9a-z]+@zovad$`));
  expect(lines[5]).toMatch(/^DTSTAMP:\d{8}T\d{6}Z$/);
  expect([...lines.slice(0, 4), ...lines.slice(6)]).toEqual([
    "BEGIN:VCALENDAR",
    "VERSION:2.0",
    "PRODID:-//VarnikCRM//Desktop//CN",
    "BEGIN:VEVENT",
    `DTSTART:${utc(start)}`,
    `DTEND:${utc(new Date(start.getTime() + 30 * 60_000))}`,
    `SUMMARY:${TITLE}`,
    "BEGIN:VALARM",
    "TRIGGER:-PT30M",
    "ACTION:DISPLAY",
    `DESCRIPTION:${TITLE}`,
    "END:VALARM",
    "END:VEVENT",
    "END:VCALENDAR",
  ]);
}

/** A fresh start of the staff member's app, back in the address book. */
async function restartStaffApp() {
  await switchTo(staff);
  await resumeSession(app());
  await dismissDuePopup(app());
  await openAddressBook(app());
}

async function bookTalk(picked: string) {
  await openContact(app(), SHIPPER);
  await setInputValue(app(), By.xpath('//input[@type="datetime-local"]'), picked);
  await clickText(app(), "button", "记下预约");
  await noticeSaying("已记下预约，到点前 30 分钟本机提醒；日历文件已下载");
}

describe("a staff member's address book", () => {
  it("creates a shipper and a driver, with the backend's refusal shown first", async () => {
    await signInToShell(app(), STAFF);
    await dismissDuePopup(app());
    await openAddressBook(app());
    await waitFor(app(), By.css(".contact-row"));
    await screenshot(app(), "address-book-list");

    await clickText(app(), "button", "新建");
    await waitFor(app(), By.css('section[aria-label="新建货主"]'));
    await typeInto(app(), fieldWithPlaceholder("姓名"), SHIPPER);
    await typeInto(app(), fieldWithPlaceholder("电话"), "123");
    await pressInDialog(app(), "新建货主", "保存");
    await waitFor(app(), alertSaying("请填写正确的手机号"));
    await screenshot(app(), "address-book-new-shipper-refused");
    await typeInto(app(), fieldWithPlaceholder("电话"), SHIPPER_PHONE);
    await pressInDialog(app(), "新建货主", "保存");
    await waitGone(app(), ".dialog");
    await waitFor(app(), contactRow(SHIPPER));

    await clickText(app(), "button", "司机");
    await clickText(app(), "button", "新建");
    await typeInto(app(), fieldWithPlaceholder("姓名"), DRIVER);
    await typeInto(app(), fieldWithPlaceholder("电话"), "13912345678");
    await typeInto(app(), fieldWithPlaceholder("车牌"), "鲁Q88888");
    await pressInDialog(app(), "新建司机", "保存");
    await openContact(app(), DRIVER);
    expect(await (await waitFor(app(), fieldLabelled("车牌"))).getAttribute("value")).toBe(
      "鲁Q88888",
    );
    await screenshot(app(), "address-book-new-driver");
  });

  it("shows a phone change awaiting review and withdraws it", async () => {
    await clickText(app(), "button", "货主");
    await openContact(app(), SHIPPER);
    // Markup in the name is text: the heading holds no bold element.
    expect(await app().findElements(By.css(".contact-card-name b"))).toHaveLength(0);
    await typeInto(app(), fieldLabelled("电话"), "13812340000");
    await clickText(app(), "button", "保存资料");
    await noticeSaying("已保存，新号码待审核");
    await waitFor(app(), byText("span", `新号码待审核：${SHIPPER_PHONE} → 13812340000`));
    await screenshot(app(), "contact-phone-pending");
    await clickText(app(), "button", "撤回");
    await waitGone(app(), ".phone-change");
  });

  it("raises a desktop notification 30 minutes before a booking and saves its calendar file", async () => {
    await openAddressBook(app());
    await waitForSecond(app(), 25);
    const { picked, agreed } = shanghaiMinutesAhead(31);
    await bookTalk(picked);
    // Read again from the backend: the booked appointment is listed on the card.
    await openContact(app(), SHIPPER);
    await waitFor(app(), byText("strong", "预约沟通"));
    await screenshot(app(), "contact-appointment-booked");
    const shown = await notifications.waitFor(TITLE, agreed, 90_000);
    expect(shown.appName).toBe("VarnikCRM");
    expect(icsFiles()).toEqual([`${ICS_NAME}.ics`]);
    expectCalendarFile(`${ICS_NAME}.ics`, agreed);
  }, 180_000);

  it("keeps a reminder across a restart and never overwrites a calendar file", async () => {
    await app().sleep(STORAGE_FLUSH_MS);
    await restartStaffApp();
    const { picked, agreed } = shanghaiMinutesAhead(32);
    await bookTalk(picked);
    await app().wait(() => icsFiles().length === 2, 10_000);
    expect(icsFiles().sort()).toEqual([`${ICS_NAME} (1).ics`, `${ICS_NAME}.ics`].sort());
    expectCalendarFile(`${ICS_NAME} (1).ics`, agreed);
    await app().sleep(STORAGE_FLUSH_MS);
    await switchTo(staff);
    await resumeSession(app());
    const shown = await notifications.waitFor(TITLE, agreed, 150_000);
    expect(shown.summary).toBe(TITLE);
  }, 240_000);

  it("opens a linked order on the orders page", async () => {
    await restartStaffApp();
    await openContact(app(), SHIPPER);
    const token = await plainToken(app());
    await hostCall(app(), "api_call", {
      method: "POST",
      path: "/orders/self",
      query: {},
      body: { origin: "临沂", dest: "石家庄", contactPhone: SHIPPER_PHONE, contactName: "测试" },
      token,
    });
    await clickText(app(), "button", "相关订单");
    await waitFor(app(), By.css(`section[aria-label="${SHIPPER}的订单"]`));
    const order = await waitFor(
      app(),
      By.xpath(
        '//button[contains(@class, "related-order")][.//span[normalize-space(.)="临沂 → 石家庄"]]',
      ),
    );
    await screenshot(app(), "contact-related-orders");
    await order.click();
    await waitFor(
      app(),
      By.xpath('//nav//button[contains(@class, "selected")][.//*[normalize-space(.)="订单"]]'),
    );
    await screenshot(app(), "contact-linked-order-opened");
  });

  it("copies the real number", async () => {
    await restartStaffApp();
    await openContact(app(), SHIPPER);
    await clickText(app(), "button", "复制号码");
    await noticeSaying(`号码已复制：${SHIPPER_PHONE}`);
    await screenshot(app(), "contact-number-copied");
  });
});

describe("moving contacts between colleagues", () => {
  it("lets a manager transfer a contact and hand over a leaver's contacts", async () => {
    await switchTo(await launcher("address-book-manager"));
    await signInToShell(app(), MANAGER, MANAGER_PIN);
    await dismissDuePopup(app());
    await openAddressBook(app());
    await (await waitFor(app(), scopeButton("我的"))).click();
    await waitFor(app(), scopeButton("团队"));
    await openContact(app(), SHIPPER);
    await clickText(app(), "button", "划转");
    await pressInDialog(app(), `划转${SHIPPER}`, ZHANGWEI.displayName);
    await noticeSaying(`已把${SHIPPER}划给${ZHANGWEI.displayName}`);
    await screenshot(app(), "manager-transferred");

    await clickText(app(), "button", "离职交接");
    await waitFor(app(), By.xpath('//fieldset[legend="交出"]//button'));
    await screenshot(app(), "manager-hand-over");
    await (await waitFor(app(), By.xpath('//fieldset[legend="交出"]//button[.="刘洋"]'))).click();
    await (await waitFor(app(), By.xpath('//fieldset[legend="接手"]//button[.="李晓梅"]'))).click();
    await pressInDialog(app(), "离职交接", "确认交接");
    const notice = await waitFor(
      app(),
      By.xpath('//*[@role="status"][starts-with(., "已把刘洋的")]'),
    );
    expect(await notice.getText()).toMatch(/^已把刘洋的 [1-9]\d* 名客户划给李晓梅$/);
    await screenshot(app(), "manager-handed-over");
  }, 180_000);

  it("shows the transferred contact to its new owner", async () => {
    await switchTo(await launcher("address-book-zhangwei"));
    await signInToShell(app(), ZHANGWEI);
    await dismissDuePopup(app());
    await openAddressBook(app());
    await openContact(app(), SHIPPER);
    await waitFor(
      app(),
      By.xpath(`//button[contains(@class, "contact-row")][contains(., "同事转交")]`),
    );
    await screenshot(app(), "new-owner-sees-transfer");
  }, 180_000);

  it("shows the leaver's contacts to the colleague who took them over", async () => {
    await switchTo(staff);
    await resumeSession(app());
    await dismissDuePopup(app());
    await openAddressBook(app());
    await openContact(app(), "吴海涛");
    await screenshot(app(), "hand-over-receiver-sees-contacts");
  }, 180_000);
});
