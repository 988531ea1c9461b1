// The orders page, its detail and the correction dialog under random presses, switches and answer
// orders from a seeded generator. After every step it checks what must hold in any order: the
// detail shows one order only, a press of an idle button sends once and a press of a running one
// not at all, a late answer lands nowhere, and nothing is sent once the page has gone.
// A failing run names its seed; ORDERS_PROPERTY_SEED=<seed> replays it.
import { act, fireEvent, render, screen, within } from "@testing-library/react";
import { apiCalls, callsOf, makeSession } from "../core/testing/fakeHost";
import { heldAnswers, type HeldAnswers } from "../core/testing/heldAnswers";
import { OrdersPage } from "./OrdersPage";

vi.mock("../core/host");

vi.setConfig({ testTimeout: 60_000 });

const STEPS = 40;
const SEEDS = process.env.ORDERS_PROPERTY_SEED
  ? [Number(process.env.ORDERS_PROPERTY_SEED)]
  : [7, 4242];

// A small seeded generator (mulberry32): the same seed plays the same run.
function generator(seed: number) {
  let state = seed >>> 0;
  const next = () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  return {
    below: (n: number) => Math.floor(next() * n),
    chance: (p: number) => next() < p,
    pick<T>(items: readonly T[]): T {
      return items[Math.floor(next() * items.length)];
    },
  };
}

type Id = 7 | 8;

// Each order carries marks of its own (place, driver, plate), so one order's detail showing any
// of the other's is seen at once.
const ORDERS = {
  7: {
    title: "济南 → 杭州",
    marks: ["济南", "赵师傅", "鲁A1", "QX-7"],
    order: {
      id: 7,
      orderNo: "QX-7",
      status: "order_following",
      origin: "济南",
      dest: "杭州",
      logisticsProgress: "lp_driver_assigned",
      assignedDriver: { phone: "13900139000", name: "赵师傅", plate: "鲁A1" },
    },
  },
  8: {
    title: "青岛 → 杭州",
    marks: ["青岛", "钱师傅", "鲁B2", "QX-8"],
    order: {
      id: 8,
      orderNo: "QX-8",
      status: "order_following",
      origin: "青岛",
      dest: "杭州",
      logisticsProgress: "lp_driver_assigned",
      assignedDriver: { phone: "13900139001", name: "钱师傅", plate: "鲁B2" },
    },
  },
} as const;

const IDS: Id[] = [7, 8];

function serve(): HeldAnswers {
  return heldAnswers({
    "GET /orders": () => ({ items: IDS.map((id) => ORDERS[id].order) }),
    "GET /orders/7": () => ({ order: ORDERS[7].order, followUps: [] }),
    "GET /orders/8": () => ({ order: ORDERS[8].order, followUps: [] }),
    "POST /orders/7/mark": () => ({}),
    "POST /orders/8/mark": () => ({}),
    "POST /orders/7/invalid-source": () => ({}),
    "POST /orders/8/invalid-source": () => ({}),
  });
}

// The buttons a run presses, each named by its label, the call it sends and how the sent call's
// body tells it apart from the other buttons of that call.
const BUTTONS = {
  lock: { label: "锁单", call: "mark", owns: (body: object) => "locked" in body },
  pin: { label: "置顶", call: "mark", owns: (body: object) => "pinned" in body },
  submit: { label: "提交", call: "invalid-source", owns: () => true },
} as const;
type Tag = keyof typeof BUTTONS;

// One action call sent and not yet answered: which button, on which order, in which life of the
// detail or dialog it was pressed in (a new life starts whenever the detail or dialog is drawn
// anew, and with it idle buttons).
type Sent = { name: string; tag: Tag; id: Id; life: number };

const heading = () => document.querySelector(".detail-title")?.textContent ?? "";
const shownId = (): Id | null => IDS.find((id) => heading() === ORDERS[id].title) ?? null;
const detail = () => screen.queryByRole("article", { name: "订单详情" });
const dialog = () => screen.queryByRole("dialog", { name: "提交纠错" });

async function turn() {
  await act(async () => {
    await new Promise((done) => setTimeout(done, 0));
    await new Promise((done) => setTimeout(done, 0));
  });
}

function actionCallsSince(count: number): { name: string; body: object }[] {
  return callsOf("api_call")
    .slice(count)
    .filter((args) => args.method === "POST")
    .map((args) => ({
      name: `POST ${String(args.path)}`,
      body: (args.body ?? {}) as object,
    }));
}

async function play(seed: number) {
  const random = generator(seed);
  const host = serve();
  const view = render(
    <OrdersPage session={makeSession()} focus={null} onFocusHandled={() => {}} />,
  );
  fireEvent.click(screen.getByRole("tab", { name: "跟单中" }));
  fireEvent.click(await screen.findByText(ORDERS[7].title, { selector: "*:not(h2)" }));
  await screen.findByRole("heading", { level: 2, name: ORDERS[7].title });

  host.hold();
  const sent: Sent[] = [];
  let lastOpened: Id = 7;
  let detailLife = 0;
  let dialogLife = 0;
  let shownBefore = heading();
  let dialogBefore = false;
  const log: string[] = [];

  const lifeOf = (tag: Tag) => (tag === "submit" ? dialogLife : detailLife);
  const running = (tag: Tag, id: Id) =>
    sent.some((s) => s.tag === tag && s.id === id && s.life === lifeOf(tag));

  // A new heading means a new detail, and a dialog that closed or opened a new life of its own.
  function noteRedraws() {
    if (heading() !== shownBefore) detailLife += 1;
    const dialogNow = dialog() !== null;
    if (dialogNow && (!dialogBefore || heading() !== shownBefore)) dialogLife += 1;
    shownBefore = heading();
    dialogBefore = dialogNow;
  }

  function checkShown(step: string) {
    const id = shownId();
    const article = detail();
    if (id === null || article === null) return;
    const other = ORDERS[id === 7 ? 8 : 7];
    for (const mark of other.marks)
      expect(article.textContent, `${step}: order ${id} shows "${mark}"`).not.toContain(mark);
  }

  async function press(tag: Tag) {
    const id = shownId();
    if (id === null) return;
    const place = tag === "submit" ? dialog() : detail();
    if (place === null) return;
    // A running submit is relabelled and disabled: pressing it must do nothing.
    const button =
      within(place).queryByRole("button", { name: BUTTONS[tag].label }) ??
      within(place).queryByRole("button", { name: "提交中…" });
    if (button === null) return;
    const wasRunning = running(tag, id);
    const idle = !wasRunning && host.held().every((name) => name.startsWith("POST"));
    const before = callsOf("api_call").length;
    fireEvent.click(button);
    await turn();
    const calls = actionCallsSince(before);
    log.push(`press ${tag} on ${id}: ${calls.map((c) => c.name).join(", ") || "nothing sent"}`);
    expect(calls.length, `${log.at(-1)}`).toBeLessThanOrEqual(1);
    // A running button sends nothing; an idle one (nothing of its own held, no re-read pending)
    // sends exactly once, for the order shown.
    if (wasRunning) expect(calls, `${log.at(-1)} while running`).toEqual([]);
    if (idle) expect(calls, `${log.at(-1)} while idle`).toHaveLength(1);
    for (const call of calls) {
      expect(call.name).toBe(`POST /orders/${id}/${BUTTONS[tag].call}`);
      expect(BUTTONS[tag].owns(call.body)).toBe(true);
      sent.push({ name: call.name, tag, id, life: lifeOf(tag) });
    }
  }

  // Answers one held call, in any order, and checks that an answer for a detail or dialog drawn
  // anew since leaves no notice or error on what is shown now.
  async function answer({ mayFail = true } = {}) {
    const held = host.held();
    if (held.length === 0) return;
    const name = random.pick(held);
    const newest = random.chance(0.5);
    const ofName = sent.filter((s) => s.name === name);
    const call = newest ? ofName.at(-1) : ofName[0];
    if (call) sent.splice(sent.indexOf(call), 1);
    const stale = call !== undefined && call.life !== lifeOf(call.tag);
    const fails = mayFail && call !== undefined && random.chance(0.4);
    const failure = `失败${random.below(1_000_000)}`;
    const okTexts = ["已锁单", "已置顶"].filter((text) => screen.queryByText(text) === null);
    const dialogOpen = dialog() !== null;
    log.push(`${fails ? "fail" : "answer"} ${newest ? "newest" : "oldest"} ${name}`);
    if (fails) await host.fail(name, { text: `409:${failure}`, newest });
    else await host.release(name, { newest });
    if (call && stale) {
      expect(screen.queryByText(failure), `${log.at(-1)} after a switch`).toBeNull();
      for (const text of okTexts)
        expect(screen.queryByText(text), `${log.at(-1)} after a switch`).toBeNull();
      if (call.tag === "submit" && dialogOpen)
        expect(dialog(), `${log.at(-1)} closed the dialog opened since`).not.toBeNull();
    }
  }

  async function open(id: Id) {
    const row = screen.queryByText(ORDERS[id].title, { selector: "*:not(h2)" });
    if (row === null) return;
    lastOpened = id;
    log.push(`open ${id}`);
    fireEvent.click(row);
    await turn();
  }

  for (let step = 0; step < STEPS; step += 1) {
    const moves: (() => Promise<void>)[] =
      dialog() !== null
        ? [
            () => press("submit"),
            () => press("submit"),
            async () => {
              log.push("close dialog");
              fireEvent.click(within(dialog()!).getByRole("button", { name: "关闭" }));
              await turn();
            },
            () => answer(),
            () => answer(),
          ]
        : [
            () => open(random.pick(IDS)),
            () => open(random.pick(IDS)),
            () => press("lock"),
            () => press("pin"),
            async () => {
              const button = detail() && within(detail()!).queryByRole("button", { name: "纠错" });
              if (!button) return;
              log.push("open correction");
              fireEvent.click(button);
              await turn();
            },
            () => answer(),
            () => answer(),
            () => answer(),
          ];
    const before = heading();
    await random.pick(moves)();
    const after = heading();
    // The detail moves only to the order opened last: a late answer never brings back another.
    if (after !== before)
      expect(after, `${log.at(-1)}: moved from "${before}"`).toBe(ORDERS[lastOpened].title);
    noteRedraws();
    checkShown(log.at(-1) ?? "start");
  }

  // Every answer in, in random order: the detail ends on the order opened last.
  for (let rounds = 0; host.held().length > 0 && rounds < 200; rounds += 1) {
    await answer();
    noteRedraws();
    checkShown(log.at(-1) ?? "drain");
  }
  expect(host.held()).toEqual([]);
  expect(heading()).toBe(ORDERS[lastOpened].title);

  // Leave the page with calls held: their answers, in any order and all successes (which would
  // re-read what is shown), send nothing more.
  const id = shownId()!;
  if (dialog()) fireEvent.click(within(dialog()!).getByRole("button", { name: "关闭" }));
  await press("lock");
  await press("pin");
  fireEvent.click(screen.getByRole("button", { name: "刷新" }));
  fireEvent.click(screen.getByText(ORDERS[id === 7 ? 8 : 7].title, { selector: "*:not(h2)" }));
  await turn();
  view.unmount();
  const gone = apiCalls().length;
  while (host.held().length > 0) await answer({ mayFail: false });
  expect(apiCalls().slice(gone), "calls after the page had gone").toEqual([]);
}

describe("orders page under random presses, switches and answer orders", () => {
  it.each(SEEDS)("holds its invariants for seed %i", async (seed) => {
    console.info(`orders property run, seed ${seed} (ORDERS_PROPERTY_SEED=${seed} replays it)`);
    await play(seed);
  });
});
