import { fireEvent, render, screen, within } from "@testing-library/react";
import { fakeHost } from "../../core/testing/fakeHost";
import { createSecondClock } from "../leads/secondClock";
import { OldShipperCard } from "./OldShipperCard";

vi.mock("../../core/host");

vi.setConfig({ testTimeout: 20_000 });

const DEALS = [
  {
    origin: "临沂",
    dest: "石家庄",
    cargo: "板材",
    vehicle: "高栏 13米",
    at: "2024-04-05 10:00:00",
    dealPrice: 8000,
    profit: 500,
  },
  { origin: "临沂", dest: "郑州", at: "2024-03-28 09:00:00", dealPrice: 4000, profit: -100 },
];

function serveCard(card: Record<string, unknown> | (() => unknown)) {
  fakeHost({
    api_call: (args) => {
      if (args.method === "GET" && args.path === "/leads/a/31") {
        return typeof card === "function" ? card() : { card };
      }
      throw "404:未知接口";
    },
  });
}

function renderCard() {
  return render(<OldShipperCard leadId={31} clock={createSecondClock()} />);
}

afterEach(() => {
  vi.clearAllMocks();
});

describe("old-shipper card", () => {
  it("shows the number, routes, the chart and the deals of a shipper", async () => {
    serveCard({
      contactName: "临沂王总",
      contactPhone: "138-0013-8000",
      phoneVisible: true,
      dealCount: 2,
      lastDealAt: "2024-04-05",
      reclaimAt: "2099-05-01 08:00:00",
      reclaimKind: "hold",
      deals: DEALS,
      routes: [
        { origin: "临沂", dest: "石家庄", count: 5 },
        { origin: "临沂", dest: "济南", count: 0 },
      ],
    });
    const { container } = renderCard();
    expect(await screen.findByRole("heading", { name: "临沂王总" })).toBeInTheDocument();
    expect(screen.getByText("未反馈收回")).toBeInTheDocument();
    expect(screen.getByText("成交 2 次 · 最近 2024-04-05")).toBeInTheDocument();
    expect(screen.getByText("13800138000")).toBeInTheDocument();
    expect(
      screen.getByText("电脑端不能直接拨号，复制后用微信、座机或手机打。"),
    ).toBeInTheDocument();
    expect(screen.getByText("5 次")).toBeInTheDocument();
    expect(screen.getByText("临沂 → 济南").parentElement).toHaveTextContent(/^临沂 → 济南$/);

    expect(screen.getByText("蓝柱是成交价，绿柱是盈利。横轴为成交日期。")).toBeInTheDocument();
    const heights = [...container.querySelectorAll(".deal-chart-group")].map((group) => [
      group.querySelector("title")?.textContent,
      group.querySelector(".deal-bar-price")?.getAttribute("height"),
      group.querySelector(".deal-bar-profit")?.getAttribute("height"),
    ]);
    expect(heights).toEqual([
      ["2024-03-28 09:00 · 成交价 ¥4,000 · 盈利 ¥-100", "56", "2"],
      ["2024-04-05 10:00 · 成交价 ¥8,000 · 盈利 ¥500", "112", "7"],
    ]);
    expect(container.querySelector(".deal-chart-labels")).toHaveTextContent("03-2804-05");

    const deal = screen.getByText("临沂 → 石家庄", { selector: "strong" }).parentElement!;
    expect(within(deal).getByText("货物 板材")).toBeInTheDocument();
    expect(within(deal).getByText("车辆 高栏 13米")).toBeInTheDocument();
    expect(
      within(deal).getByText("2024-04-05 10:00 · 成交价 ¥8,000 · 盈利 ¥500"),
    ).toBeInTheDocument();
  });

  it("keeps a confidential shipper's figures back but still shows the routes", async () => {
    serveCard({
      name: "保密货主",
      dealHidden: true,
      dealCount: 3,
      deals: DEALS,
      routes: [],
      feedback: { resultLabel: "这阵不发", note: "五月再问" },
    });
    const { container } = renderCard();
    await screen.findByText("该客户设置保密");
    expect(screen.getByText("暂无路线")).toBeInTheDocument();
    expect(container.querySelector(".deal-chart")).toBeNull();
    expect(screen.queryByText("最近成交")).not.toBeInTheDocument();
    expect(screen.getByText("这阵不发 五月再问。再跟进一次会重新计算 15 天。")).toBeInTheDocument();
  });

  it("withholds a number while feedback is owed and says why", async () => {
    serveCard({ contactPhone: "138****8000", phoneVisible: false, deals: [] });
    renderCard();
    await screen.findByText("138****8000 · 请先跟进上一条未反馈线索");
    expect(screen.queryByRole("button", { name: "复制号码" })).not.toBeInTheDocument();
    expect(screen.getByText("暂无金额")).toBeInTheDocument();
    expect(screen.getByText("暂无成交记录")).toBeInTheDocument();
  });

  it.each([
    [true, "号码已复制：13800138000", "status"],
    [false, "复制失败，请手动选中号码", "alert"],
  ] as const)("copies the number (clipboard works: %s)", async (works, text, role) => {
    const writeText = vi.fn(() => (works ? Promise.resolve() : Promise.reject(new Error("no"))));
    Object.defineProperty(navigator, "clipboard", { value: { writeText }, configurable: true });
    serveCard({ contactPhone: "13800138000", phoneVisible: true });
    renderCard();
    fireEvent.click(await screen.findByRole("button", { name: "复制号码" }));
    expect(await screen.findByRole(role)).toHaveTextContent(text);
    expect(writeText).toHaveBeenCalledWith("13800138000");
  });

  it.each([
    ["404:线索不存在或已回收", "线索不存在或已回收"],
    ["500:", "卡片加载失败"],
  ])("shows only the banner when the card fails to load (%j)", async (failure, text) => {
    serveCard(() => {
      throw failure;
    });
    const { container } = renderCard();
    expect(await screen.findByRole("alert")).toHaveTextContent(text);
    expect(container.querySelector(".old-shipper-card")).toBeNull();
  });
});
