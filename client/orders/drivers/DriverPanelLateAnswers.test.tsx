// The driver panel when answers come late, twice or after the panel moved to another order: each
// case plays presses, switches and answers in one order and checks the panel and the calls.
import { fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { apiCalls, callsOf } from "../../core/testing/fakeHost";
import { heldAnswers, type HeldAnswers } from "../../core/testing/heldAnswers";
import { readOrder, type Order } from "../orderRecord";
import { DriverPanel } from "./DriverPanel";
import { forgetRevealedNumbersForTests } from "./revealedNumbers";

vi.mock("../../core/host");

vi.setConfig({ testTimeout: 20_000 });

function order(id: number): Order {
  const read = readOrder({ id, orderNo: `VK${id}`, status: "order_following" });
  if (!read) throw new Error("not an order");
  return read;
}

const DRIVERS = [
  { phone: "139****0001", name: "马国栋", plate: "鲁Q1", dialToken: "t1" },
  { phone: "139****0002", name: "杨树林", plate: "豫A2", dialToken: "t2" },
];
const NUMBERS: Record<string, string> = { t1: "13900000001", t2: "13900000002" };

const RECOMMEND_1 = "GET /orders/1/driver-recommendations";
const RECOMMEND_2 = "GET /orders/2/driver-recommendations";
const REVEAL = "POST /calls/reveal";

function serve(): HeldAnswers {
  return heldAnswers({
    [RECOMMEND_1]: () => ({ items: DRIVERS }),
    [RECOMMEND_2]: () => ({ items: DRIVERS }),
    [REVEAL]: (args) => ({
      phone: NUMBERS[String((args.body as { dialToken: string }).dialToken)],
    }),
    save_text_file: () => true,
  });
}

type Panel = {
  host: HeldAnswers;
  onNotice: ReturnType<typeof vi.fn>;
  onPick: ReturnType<typeof vi.fn>;
  showOrder: (id: number) => void;
};

const card = (name: string) => screen.getByRole("article", { name });
const pressOn = (name: string, button: string | RegExp) =>
  fireEvent.click(within(card(name)).getByRole("button", { name: button }));
const count = (call: string) => apiCalls().filter((c) => c === call).length;

/** Moves the panel to order 2 and waits for its list. */
async function switchToSecond(panel: Panel) {
  panel.showOrder(2);
  await screen.findByRole("article", { name: "马国栋" });
}

afterEach(() => forgetRevealedNumbersForTests());

describe("driver panel with late answers", () => {
  it.each<[string, (panel: Panel) => Promise<void>]>([
    [
      "two presses of 显示号码 send one reveal; only that driver's buttons wait and are relabelled",
      async ({ host }) => {
        host.hold(REVEAL);
        pressOn("马国栋", "显示号码");
        pressOn("马国栋", /取号中…|显示号码/);
        expect(within(card("马国栋")).getByRole("button", { name: "取号中…" })).toBeDisabled();
        expect(within(card("马国栋")).getByRole("button", { name: "有空 · 选用" })).toBeDisabled();
        pressOn("杨树林", "显示号码");
        await waitFor(() => expect(host.held()).toEqual([REVEAL, REVEAL]));
        await host.release(REVEAL, { newest: true });
        await within(card("杨树林")).findByText("13900000002");
        expect(within(card("马国栋")).getByRole("button", { name: "取号中…" })).toBeDisabled();
        await host.release(REVEAL);
        await within(card("马国栋")).findByText("13900000001");
        expect(count(REVEAL)).toBe(2);
      },
    ],
    [
      "two presses of 导出 export once",
      async ({ host, onNotice }) => {
        host.hold("save_text_file");
        fireEvent.click(screen.getByRole("button", { name: "导出" }));
        await waitFor(() => expect(host.held()).toEqual(["save_text_file"]));
        fireEvent.click(screen.getByRole("button", { name: "导出中…" }));
        await host.release("save_text_file");
        await waitFor(() => expect(onNotice).toHaveBeenCalledWith("已导出 2 位司机", "ok"));
        expect(callsOf("save_text_file")).toHaveLength(1);
        expect(count(REVEAL)).toBe(2);
      },
    ],
    [
      "a pick revealed after the switch opens nothing, shows nothing and caches nothing",
      async (panel) => {
        panel.host.hold(REVEAL);
        pressOn("马国栋", "有空 · 选用");
        await waitFor(() => expect(panel.host.held()).toEqual([REVEAL]));
        await switchToSecond(panel);
        await panel.host.release(REVEAL);
        expect(panel.onPick).not.toHaveBeenCalled();
        expect(within(card("马国栋")).getByText("139****0001")).toBeInTheDocument();
        // A fresh list still has no number for him: nothing reached the cache.
        panel.showOrder(1);
        await screen.findByRole("article", { name: "马国栋" });
        expect(within(card("马国栋")).getByText("139****0001")).toBeInTheDocument();
      },
    ],
    [
      "a pick failing after the switch raises no notice",
      async (panel) => {
        panel.host.hold(REVEAL);
        pressOn("马国栋", "有空 · 选用");
        await waitFor(() => expect(panel.host.held()).toEqual([REVEAL]));
        await switchToSecond(panel);
        await panel.host.fail(REVEAL, { text: "403:只能查看自己已接订单的号码" });
        expect(panel.onNotice).not.toHaveBeenCalled();
        expect(screen.queryByRole("alert")).toBeNull();
        expect(within(card("马国栋")).getByRole("button", { name: "显示号码" })).toBeEnabled();
      },
    ],
    [
      "an export left midway reveals no more and opens no save dialog",
      async (panel) => {
        panel.host.hold(REVEAL);
        fireEvent.click(screen.getByRole("button", { name: "导出" }));
        await waitFor(() => expect(panel.host.held()).toEqual([REVEAL]));
        await switchToSecond(panel);
        panel.host.answerAtOnce();
        await panel.host.release(REVEAL);
        expect(count(REVEAL)).toBe(1);
        expect(callsOf("save_text_file")).toEqual([]);
        expect(panel.onNotice).not.toHaveBeenCalled();
        expect(screen.getByRole("button", { name: "导出" })).toBeEnabled();
      },
    ],
    [
      "a list failing for the order left behind does not cover the next order's list",
      async (panel) => {
        panel.host.hold(RECOMMEND_2);
        panel.showOrder(2);
        await waitFor(() => expect(panel.host.held()).toEqual([RECOMMEND_2]));
        panel.showOrder(1);
        await screen.findByRole("article", { name: "马国栋" });
        await panel.host.fail(RECOMMEND_2, { text: "500:服务忙" });
        expect(screen.queryByText("服务忙")).toBeNull();
        expect(card("马国栋")).toBeInTheDocument();
      },
    ],
  ])("%s", async (_name, play) => {
    const host = serve();
    const onNotice = vi.fn();
    const onPick = vi.fn();
    const view = render(<DriverPanel order={order(1)} onNotice={onNotice} onPick={onPick} />);
    const showOrder = (id: number) =>
      view.rerender(<DriverPanel order={order(id)} onNotice={onNotice} onPick={onPick} />);
    await screen.findByRole("article", { name: "马国栋" });
    await play({ host, onNotice, onPick, showOrder });
  });
});
