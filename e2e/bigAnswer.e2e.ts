// A list far larger than the size from which the host packs its answers
// reaches the page whole through the real engine.
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { By, type WebDriver } from "selenium-webdriver";
import { startDemoBackend, type DemoBackend } from "./support/demoBackend";
import { PIN, STAFF } from "./support/flows";
import { ORDERS, seedFollowing } from "./support/followingOrders";
import { cardNumbers, cardTitles, openTab, signInToShell } from "./support/ordersScreen";
import { waitFor } from "./support/screen";
import { quitQuietly, startAppLauncher, type AppLauncher } from "./support/webKitDriver";

const folder = mkdtempSync(path.join(tmpdir(), "varnik-big-answer-"));
let backend: DemoBackend;
let app: AppLauncher;
let driver: WebDriver;

beforeAll(async () => {
  const db = path.join(folder, "demo.sqlite");
  backend = await startDemoBackend("big-answer", db);
  seedFollowing(db);
  app = await startAppLauncher("big-answer");
  driver = await app.launch();
  await signInToShell(driver, STAFF, PIN, true);
});

afterAll(async () => {
  await quitQuietly(driver);
  await app?.stop();
  await backend?.stop();
  rmSync(folder, { recursive: true, force: true });
});

it("shows every one of 2,000 following orders, rows intact", async () => {
  await openTab(driver, "跟单中");
  await waitFor(driver, By.css(`.order-cards[data-count="${ORDERS}"]`));
  const titles = await cardTitles(driver);
  expect(titles.length).toBeGreaterThan(0);
  // A row that lost its fields would show the stand-ins for a missing place.
  expect(titles.filter((title) => /出发地|目的地/.test(title))).toEqual([]);
  expect((await cardNumbers(driver)).some((line) => /^BENCH\d{5} · /.test(line))).toBe(true);
});
