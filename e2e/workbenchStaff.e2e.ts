// A staff member's workbench: figures, to-dos and where they lead, attendance, memos and the
// knowledge base.
import { By, type WebDriver } from "selenium-webdriver";
import { startDemoBackend, type DemoBackend } from "./support/demoBackend";
import { setFirstPin, signIn, waitForUsableShell } from "./support/flows";
import { backendGet } from "./support/pageHost";
import {
  byText,
  clickText,
  fieldWithPlaceholder,
  screenshot,
  typeInto,
  waitFor,
  waitGone,
} from "./support/screen";
import { quitQuietly, startAppLauncher, type AppLauncher } from "./support/webKitDriver";
import {
  back,
  boardTab,
  currentRailPage,
  freshWorkbench,
  openModuleTile,
  openRailPage,
} from "./support/workbenchFlows";

let backend: DemoBackend;
let launcher: AppLauncher;
let driver: WebDriver;

beforeAll(async () => {
  backend = await startDemoBackend("workbench-staff");
  launcher = await startAppLauncher("workbench-staff");
  driver = await launcher.launch();
  await signIn(driver);
  await setFirstPin(driver);
  await waitForUsableShell(driver);
});

afterAll(async () => {
  await quitQuietly(driver);
  await launcher?.stop();
  await backend?.stop();
});

type Todo = { id: string; lane: string; title: string };

async function firstTodoOf(lane: string): Promise<Todo> {
  const answer = (await backendGet(driver, "/me/todos")) as { items: Todo[] };
  const todo = answer.items.find((item) => item.lane === lane);
  if (!todo) throw new Error(`the demo data has no ${lane} to-do`);
  return todo;
}

const textOf = (selector: string) =>
  driver.executeScript(
    `return [...document.querySelectorAll(arguments[0])].map((e) => e.textContent);`,
    selector,
  ) as Promise<string[]>;

describe("the workbench home", () => {
  it("shows the work done, the to-do board, the memo card and the modules", async () => {
    await openRailPage(driver, "工作台");
    await waitFor(driver, byText("h3", "已完成"));
    const done = (await backendGet(driver, "/me/work-done")) as Record<string, { total: number }>;
    await driver.wait(
      async () => (await textOf(".stat-tile-value"))[3] === String(done.today.total),
      10_000,
    );
    await waitFor(driver, By.css(".todo-row"));
    expect(await textOf(".module-tile-title")).toHaveLength(6);
    await screenshot(driver, "workbench-home");
  });

  it("opens a lead to-do in the lead pool", async () => {
    const todo = await firstTodoOf("lead");
    await boardTab(driver, "线索");
    await clickText(driver, "span", todo.title);
    await waitGone(driver, ".wb-home");
    await waitFor(driver, byText("h2", "货主线索"));
    await screenshot(driver, "workbench-todo-lead");
  });

  it("opens a contact to-do in the address book", async () => {
    await freshWorkbench(driver);
    const todo = await firstTodoOf("contact");
    await boardTab(driver, "通讯录");
    await clickText(driver, "span", todo.title);
    await waitGone(driver, ".wb-home");
    await waitFor(driver, byText("h2", "通讯录"));
    await screenshot(driver, "workbench-todo-contact");
  });

  it("opens an order to-do on the orders page", async () => {
    await freshWorkbench(driver);
    const todo = await firstTodoOf("other");
    await boardTab(driver, "其他");
    await clickText(driver, "span", todo.title);
    await driver.wait(async () => (await currentRailPage(driver)) === "订单", 10_000);
    await screenshot(driver, "workbench-todo-order");
  });

  it("lists a whole lane", async () => {
    await freshWorkbench(driver);
    await boardTab(driver, "线索");
    const viewAll = await driver.findElements(
      By.xpath('//button[starts-with(normalize-space(.),"查看全部")]'),
    );
    if (viewAll.length > 0) {
      await viewAll[0].click();
      await waitFor(driver, byText("h2", "线索待办"));
      await screenshot(driver, "workbench-lane");
      await back(driver);
    }
    await waitFor(driver, byText("h3", "已完成"));
  });
});

describe("performance", () => {
  it("shows the figures and the recent deals", async () => {
    await freshWorkbench(driver);
    await openModuleTile(driver, "业绩");
    await waitFor(driver, byText("h3", "最近成交"));
    await driver.wait(
      async () => !(await textOf(".wb-line")).some((line) => line.includes("—")),
      10_000,
    );
    await screenshot(driver, "performance");
  });
});

describe("attendance", () => {
  it("punches in and shows the time and today's calendar cell", async () => {
    await freshWorkbench(driver);
    await openModuleTile(driver, "打卡");
    await waitFor(driver, byText("h3", "上班打卡"));
    await screenshot(driver, "attendance-before");
    await clickText(driver, "button", "上班打卡");
    await waitFor(driver, byText("h3", "下班打卡"));
    const line = await (
      await waitFor(driver, By.xpath('//p[starts-with(normalize-space(.),"班次")]'))
    ).getText();
    expect(line).toMatch(/上班 \d\d:\d\d · 下班 --:--$/);
    const today = await (
      await waitFor(
        driver,
        By.xpath('//*[contains(@class,"att-cell")][.//span[contains(.," · 今")]]'),
      )
    ).getText();
    expect(today).toMatch(/\d\d:\d\d/);
    await screenshot(driver, "attendance-punched");
    await clickText(driver, "button", "上个月");
    await screenshot(driver, "attendance-last-month");
    await back(driver);
  });
});

describe("memos", () => {
  it("adds, edits and deletes a memo", async () => {
    await freshWorkbench(driver);
    await openModuleTile(driver, "备忘录");
    await waitFor(driver, byText("h2", "备忘录"));
    const input = By.xpath('//textarea[@placeholder="写一条待办或跟进要点"]');
    await typeInto(driver, input, "  明早八点前给临沂赵总回电话 ");
    await clickText(driver, "button", "记下");
    await waitFor(driver, byText("p", "明早八点前给临沂赵总回电话"));
    await screenshot(driver, "memos-added");

    const note = By.xpath('//article[.//p[normalize-space(.)="明早八点前给临沂赵总回电话"]]');
    await (await (await waitFor(driver, note)).findElement(byText("button", "修改"))).click();
    const editor = await waitFor(driver, By.css('textarea[aria-label="修改备忘"]'));
    await editor.sendKeys("，带上回单");
    await screenshot(driver, "memos-editing");
    await clickText(driver, "button", "保存");
    await waitFor(driver, byText("p", "明早八点前给临沂赵总回电话，带上回单"));

    const edited = By.xpath(
      '//article[.//p[normalize-space(.)="明早八点前给临沂赵总回电话，带上回单"]]',
    );
    await (await (await waitFor(driver, edited)).findElement(byText("button", "删除"))).click();
    await driver.wait(async () => (await driver.findElements(edited)).length === 0, 10_000);
    await screenshot(driver, "memos-deleted");
    await back(driver);
  });
});

async function openKnowledge(): Promise<void> {
  await freshWorkbench(driver);
  await openModuleTile(driver, "知识库");
  await waitFor(driver, byText("h2", "员工知识库"));
}

describe("the knowledge base", () => {
  it("finds 押车 and opens a hit at its section", async () => {
    await freshWorkbench(driver);
    await openModuleTile(driver, "知识库");
    await screenshot(driver, "knowledge-home");
    await waitFor(driver, byText("h2", "员工知识库"));
    await typeInto(driver, fieldWithPlaceholder("搜车长、押车、雨布、到付"), "押车");
    await waitFor(driver, By.css(".kb-hit"));
    expect(await textOf(".kb-hit-title")).toEqual([
      "什么时候价会高",
      "押车和杂费",
      "成交前把这几样问全",
    ]);
    await screenshot(driver, "knowledge-search");
    await clickText(driver, "span", "押车和杂费");
    await waitFor(driver, byText("h2", "运价怎么看"));
    await screenshot(driver, "knowledge-section");
    await back(driver);
  });

  it("shows the vehicle drawings", async () => {
    await openKnowledge();
    await clickText(driver, "span", "2. 车型速查");
    await waitFor(driver, byText("h3", "八种车先认个脸"));
    await driver.executeScript(`document.getElementById("kb-section-looks").scrollIntoView()`);
    await screenshot(driver, "knowledge-vehicles-1");
    await driver.executeScript(`document.getElementById("kb-section-looks-leng").scrollIntoView()`);
    await screenshot(driver, "knowledge-vehicles-2");
    await driver.executeScript(`document.getElementById("kb-section-looks-pati").scrollIntoView()`);
    await screenshot(driver, "knowledge-vehicles-pati");
    await driver.executeScript(`document.getElementById("kb-section-looks-guan").scrollIntoView()`);
    await screenshot(driver, "knowledge-vehicles-3");
    await back(driver);
  });

  it("copies the copy block through the clipboard", async () => {
    await openKnowledge();
    await clickText(driver, "span", "7. 协议怎么发");
    await clickText(driver, "button", "复制");
    await waitFor(driver, byText("button", "已复制"));
    await screenshot(driver, "knowledge-copied");
  });
});
