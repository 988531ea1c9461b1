import { act, fireEvent, render, screen } from "@testing-library/react";
import { readOrder, type Order } from "../orderRecord";
import { ReferenceCard } from "./ReferenceCard";

function order(json: object): Order {
  const read = readOrder({
    id: 5,
    status: "order_following",
    logisticsProgress: "lp_inquiry",
    ...json,
  });
  if (!read) throw new Error("not an order");
  return read;
}

const writeText = vi.fn<(text: string) => Promise<void>>();

beforeEach(() => {
  writeText.mockReset().mockResolvedValue(undefined);
  Object.defineProperty(navigator, "clipboard", { value: { writeText }, configurable: true });
});
afterEach(() => vi.useRealTimers());

const HISTORY = {
  samples: [100, 150, 400],
  dealCount: 3,
  earnedMin: 100,
  earnedMax: 400,
  earnedAvg: 216.67,
  ownDeals: [{ orderNo: "VK20260101", at: "2026-01-01 10:00", earned: 150 }],
};

describe("ReferenceCard", () => {
  it("draws the profit history with one bar per bin and the user's own deals", () => {
    render(<ReferenceCard order={order({ shipperHistory: HISTORY })} />);
    expect(screen.getByText("以前我们赚过")).toBeInTheDocument();
    expect(screen.getByText("¥100 – ¥400 · 3 单，平均 ¥216.7")).toBeInTheDocument();
    expect(screen.getByText("这是他接受过的溢价。报价按这个区间来。")).toBeInTheDocument();
    const chart = screen.getByRole("img", { name: "以前赚过的分布" });
    expect([...chart.querySelectorAll("rect")].map((bar) => bar.getAttribute("height"))).toEqual([
      "48",
      "8",
      "24",
    ]);
    expect([...chart.querySelectorAll("text")].map((t) => t.textContent)).toEqual([
      "2",
      "¥100 ¥200",
      "0",
      "¥200 ¥300",
      "1",
      "¥300 ¥400",
    ]);
    expect(screen.getByText("你自己做过的")).toBeInTheDocument();
    expect(
      screen.getByText("VK20260101 2026-01-01 10:00 赚 ¥150", {
        normalizer: (s) => s.replace(/\s+/g, " "),
      }),
    ).toBeInTheDocument();
  });

  it("draws no chart for a single bin and notes a returning shipper without history", () => {
    const { rerender } = render(
      <ReferenceCard order={order({ shipperHistory: { ...HISTORY, samples: [300, 300] } })} />,
    );
    expect(screen.queryByRole("img")).not.toBeInTheDocument();
    rerender(<ReferenceCard order={order({ isReturning: true })} />);
    expect(
      screen.getByText(
        "这位老客户还没有可参考的历史盈利。有成交记录后，这里会标出以前赚过的区间。",
      ),
    ).toBeInTheDocument();
  });

  it("shows the vehicle note, the stage and the price lines", () => {
    render(
      <ReferenceCard
        order={order({
          vehicleType: "高栏",
          vehicleLength: "9.6米",
          distanceKm: 100,
          freightAmount: 379,
        })}
      />,
    );
    expect(screen.getByText("高栏车").tagName).toBe("STRONG");
    expect(screen.getByText(/^还在找车。/)).toBeInTheDocument();
    expect(
      screen.getByText("9.6 米 × 100 公里，对外参考 ¥500–¥550。 成本底大约 ¥380。"),
    ).toBeInTheDocument();
    expect(
      screen.getByText("手写口径：9.6 米跑 100 公里，要到 1000 元左右才值得抢。"),
    ).toBeInTheDocument();
    expect(screen.getByText("本单运费 ¥379 低于成本底，先别答应。")).toHaveClass("reference-warn");
  });

  it("copies the confirmation text and says so for 1.4 seconds", async () => {
    vi.useFakeTimers();
    render(<ReferenceCard order={order({ origin: "临沂", contactPhone: "13800138000" })} />);
    await act(async () => fireEvent.click(screen.getByRole("button", { name: "复制确认文案" })));
    expect(writeText.mock.calls[0][0]).toMatch(/^运输信息确认\n装货地址：临沂\n/);
    expect(writeText.mock.calls[0][0]).not.toContain("13800138000");
    expect(screen.getByRole("button")).toHaveTextContent("已复制");
    act(() => vi.advanceTimersByTime(1399));
    expect(screen.getByRole("button")).toHaveTextContent("已复制");
    act(() => vi.advanceTimersByTime(1));
    expect(screen.getByRole("button")).toHaveTextContent("复制确认文案");
  });

  it("keeps its label when the clipboard refuses", async () => {
    writeText.mockRejectedValue(new Error("denied"));
    render(<ReferenceCard order={order({})} />);
    await act(async () => fireEvent.click(screen.getByRole("button", { name: "复制确认文案" })));
    expect(screen.getByRole("button")).toHaveTextContent("复制确认文案");
  });
});
