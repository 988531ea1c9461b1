import { fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { setClockForTests } from "../../core/clock";
import { apiCalls, callsOf, fakeHost } from "../../core/testing/fakeHost";
import { readOrder, type Order } from "../orderRecord";
import { DriverPanel } from "./DriverPanel";
import { forgetRevealedNumbersForTests } from "./revealedNumbers";

vi.mock("../../core/host");

// The first render of a file pays for loading the page's modules; a busy machine needs room.
vi.setConfig({ testTimeout: 20_000 });

function order(id: number, orderNo = `VK/${id}`): Order {
  const read = readOrder({
    id,
    orderNo,
    status: "order_following",
    logisticsProgress: "lp_inquiry",
  });
  if (!read) throw new Error("not an order");
  return read;
}

const DRIVERS = [
  { phone: "139****0001", name: "马国栋", plate: "鲁Q1", dialToken: "t1", vehicleLength: "9.6米" },
  {
    phone: "139****0002",
    name: "杨树林",
    plate: "豫A2",
    dialToken: "t2",
    latestOrigin: "临沂",
    latestDest: "石家庄",
    matchReasons: ["常跑临沂→石家庄", "车长9.6米匹配"],
    priorDealCount: 2,
    feeMin: 200,
    feeMax: 350,
  },
  { phone: "13700000003", name: "", plate: "", dialToken: "" },
];

const NUMBERS: Record<string, string> = { t1: "13900000001", t2: "13900000002" };

type Handlers = {
  recommend?: (path: string) => unknown;
  reveal?: (body: Record<string, unknown>) => unknown;
  save?: () => unknown;
};

function renderPanel(handlers: Handlers = {}, id = 5) {
  fakeHost({
    api_call: (args) => {
      const path = String(args.path);
      if (path.endsWith("/driver-recommendations"))
        return handlers.recommend ? handlers.recommend(path) : { items: DRIVERS };
      const body = args.body as Record<string, unknown>;
      if (handlers.reveal) return handlers.reveal(body);
      return { phone: NUMBERS[String(body.dialToken)] };
    },
    save_text_file: handlers.save ?? (() => true),
  });
  const onNotice = vi.fn();
  const onPick = vi.fn();
  const view = render(<DriverPanel order={order(id)} onNotice={onNotice} onPick={onPick} />);
  return { onNotice, onPick, view };
}

const card = (name: string) => screen.getByRole("article", { name });
const revealCalls = () => callsOf("api_call").filter((c) => c.path === "/calls/reveal");

afterEach(() => {
  forgetRevealedNumbersForTests();
  setClockForTests(null);
  vi.clearAllMocks();
});

describe("DriverPanel", () => {
  it("lists drivers who worked for the shipper first, with their card texts", async () => {
    renderPanel();
    expect(screen.getByText("正在匹配司机…")).toBeInTheDocument();
    await screen.findByText("以前给这位货主跑过");
    const captions = [...document.querySelectorAll(".driver-group-caption, .driver-card strong")];
    expect(captions.map((el) => el.textContent)).toEqual([
      "以前给这位货主跑过",
      "杨树林",
      "推荐司机",
      "马国栋",
      "司机",
    ]);
    const known = within(card("杨树林"));
    expect(known.getByText("合作 2 单")).toBeInTheDocument();
    expect(known.getByText("豫A2 · 临沂 → 石家庄")).toBeInTheDocument();
    expect(known.getByText("常跑临沂→石家庄 · 车长9.6米匹配")).toBeInTheDocument();
    expect(known.getByText("和他合作的服务费 ¥200 – ¥350")).toBeInTheDocument();
    expect(within(card("司机")).getByText("路线未知")).toBeInTheDocument();
    expect(within(card("司机")).queryByRole("button", { name: "显示号码" })).toBeNull();
  });

  it.each([
    [
      "the message",
      () => {
        throw "500:服务忙";
      },
      "服务忙",
    ],
    [
      "its own text",
      () => {
        throw "500:";
      },
      "推荐加载失败",
    ],
  ])("shows %s when loading fails", async (_, recommend, text) => {
    renderPanel({ recommend });
    expect(await screen.findByText(text)).toBeInTheDocument();
    expect(screen.queryByText("正在匹配司机…")).toBeNull();
  });

  it("shows an empty list as such", async () => {
    renderPanel({ recommend: () => ({ items: [] }) });
    expect(await screen.findByText("暂无推荐，可以手动录入。")).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "导出" })).toBeDisabled();
  });

  it("reveals a number once and remembers it for the next order", async () => {
    const { view } = renderPanel();
    await screen.findByText("马国栋");
    fireEvent.click(within(card("马国栋")).getByRole("button", { name: "显示号码" }));
    expect(await within(card("马国栋")).findByText("13900000001")).toBeInTheDocument();
    expect(revealCalls().map((c) => c.body)).toEqual([
      { dialToken: "t1", purpose: "assign", party: "driver", orderId: 5, displayName: "马国栋" },
    ]);
    view.unmount();
    renderPanel({}, 6);
    expect(
      await within(await screen.findByRole("article", { name: "马国栋" })).findByText(
        "13900000001",
      ),
    ).toBeInTheDocument();
    expect(within(card("马国栋")).queryByRole("button", { name: "显示号码" })).toBeNull();
  });

  it.each([
    ["too few digits", () => ({ phone: "12345" }), "没有可联系的号码"],
    [
      "a refusal",
      () => {
        throw "403:只能查看自己已接订单的号码";
      },
      "只能查看自己已接订单的号码",
    ],
  ])("shows %s of a reveal in the panel", async (_, reveal, text) => {
    renderPanel({ reveal });
    await screen.findByText("马国栋");
    fireEvent.click(within(card("马国栋")).getByRole("button", { name: "显示号码" }));
    expect(await screen.findByRole("alert")).toHaveTextContent(text);
    expect(within(card("马国栋")).getByRole("button", { name: "显示号码" })).toBeEnabled();
  });

  it("picks with the revealed number, revealing first when needed", async () => {
    const { onPick, onNotice } = renderPanel();
    await screen.findByText("马国栋");
    fireEvent.click(within(card("司机")).getByRole("button", { name: "有空 · 选用" }));
    await waitFor(() =>
      expect(onPick).toHaveBeenCalledWith({ phone: "13700000003", name: "", plate: "" }),
    );
    fireEvent.click(within(card("马国栋")).getByRole("button", { name: "有空 · 选用" }));
    await waitFor(() =>
      expect(onPick).toHaveBeenLastCalledWith({
        phone: "13900000001",
        name: "马国栋",
        plate: "鲁Q1",
      }),
    );
    fireEvent.click(within(card("马国栋")).getByRole("button", { name: "有空 · 选用" }));
    expect(onPick).toHaveBeenCalledTimes(3);
    expect(revealCalls()).toHaveLength(1);
    expect(onNotice).not.toHaveBeenCalled();
  });

  it("raises a failed pick as a bad notice", async () => {
    const { onPick, onNotice } = renderPanel({ reveal: () => ({ phone: "" }) });
    await screen.findByText("马国栋");
    fireEvent.click(within(card("马国栋")).getByRole("button", { name: "有空 · 选用" }));
    await waitFor(() => expect(onNotice).toHaveBeenCalledWith("没有可联系的号码", "bad"));
    expect(onPick).not.toHaveBeenCalled();
  });

  it("exports every driver with revealed numbers, revealing only the unknown ones", async () => {
    setClockForTests(() => Date.parse("2026-03-04T09:05:07+08:00"));
    const { onNotice } = renderPanel();
    await screen.findByText("马国栋");
    fireEvent.click(within(card("马国栋")).getByRole("button", { name: "显示号码" }));
    await within(card("马国栋")).findByText("13900000001");
    fireEvent.click(screen.getByRole("button", { name: "导出" }));
    expect(screen.getByRole("button", { name: "导出中…" })).toBeDisabled();
    await waitFor(() => expect(onNotice).toHaveBeenCalledWith("已导出 3 位司机", "ok"));
    expect(revealCalls().map((c) => (c.body as { dialToken: string }).dialToken)).toEqual([
      "t1",
      "t2",
    ]);
    const [saved] = callsOf("save_text_file");
    expect(saved.defaultName).toBe("推荐司机_VK_5_20260304090507.csv");
    expect(String(saved.contents).split("\n")).toEqual([
      "\uFEFF姓名,电话,车牌,车型车长,常跑,合作单数,说明",
      "马国栋,13900000001,鲁Q1,9.6米,,0,",
      "杨树林,13900000002,豫A2,,临沂 → 石家庄,2,常跑临沂→石家庄 · 车长9.6米匹配",
      ",13700000003,,,,0,",
    ]);
    expect(within(card("杨树林")).getByText("13900000002")).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "导出" })).toBeEnabled();
  });

  it("says nothing when the save dialog is cancelled", async () => {
    const { onNotice } = renderPanel({ save: () => false });
    await screen.findByText("马国栋");
    fireEvent.click(screen.getByRole("button", { name: "导出" }));
    await waitFor(() => expect(screen.getByRole("button", { name: "导出" })).toBeEnabled());
    expect(onNotice).not.toHaveBeenCalled();
    expect(screen.queryByRole("alert")).toBeNull();
  });

  it.each<[string, Handlers, string]>([
    [
      "a failed save",
      {
        save: () => {
          throw "0:磁盘已满 /home/u";
        },
      },
      "导出失败",
    ],
    [
      "a failed reveal",
      {
        reveal: () => {
          throw "403:只能查看自己已接订单的号码";
        },
      },
      "只能查看自己已接订单的号码",
    ],
  ])("reports %s in the panel and the notice", async (_, handlers, text) => {
    const { onNotice } = renderPanel(handlers);
    await screen.findByText("马国栋");
    fireEvent.click(screen.getByRole("button", { name: "导出" }));
    await waitFor(() => expect(onNotice).toHaveBeenCalledWith(text, "bad"));
    expect(screen.getByRole("alert")).toHaveTextContent(text);
  });

  it("drops the answer for an order it has moved away from", async () => {
    let answerFirst: (value: unknown) => void = () => {};
    const { onNotice, onPick } = { onNotice: vi.fn(), onPick: vi.fn() };
    fakeHost({
      api_call: (args) =>
        String(args.path) === "/orders/1/driver-recommendations"
          ? new Promise((resolve) => (answerFirst = resolve))
          : { items: [{ phone: "138****0000", name: "新单司机" }] },
    });
    const { rerender } = render(
      <DriverPanel order={order(1)} onNotice={onNotice} onPick={onPick} />,
    );
    rerender(<DriverPanel order={order(2)} onNotice={onNotice} onPick={onPick} />);
    await screen.findByText("新单司机");
    answerFirst({ items: [{ phone: "138****1111", name: "旧单司机" }] });
    await new Promise((resolve) => setTimeout(resolve, 0));
    expect(screen.queryByText("旧单司机")).toBeNull();
    expect(apiCalls()).toEqual([
      "GET /orders/1/driver-recommendations",
      "GET /orders/2/driver-recommendations",
    ]);
  });
});
