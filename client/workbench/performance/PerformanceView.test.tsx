import { fireEvent, render, screen } from "@testing-library/react";
import { fakeHost } from "../../core/testing/fakeHost";
import { PerformanceView } from "./PerformanceView";

vi.mock("../../core/host");

function renderView(answer: () => unknown) {
  fakeHost({ api_call: () => answer() });
  const openOrder = vi.fn();
  render(<PerformanceView onBack={vi.fn()} openOrder={openOrder} />);
  return openOrder;
}

describe("PerformanceView", () => {
  it("shows the figures and opens a recent deal's order", async () => {
    const openOrder = renderView(() => ({
      today: { dealCount: 1, serviceFee: 300, followUpCount: 5 },
      month: { dealCount: 12, serviceFee: 8200 },
      pendingAccept: 2,
      following: 4,
      recentDeals: [
        {
          orderId: 31,
          orderNo: "QX31",
          serviceFee: 300,
          spread: 120,
          shipperName: "临沂鑫源",
          reviewedAt: "2026-03-05T10:20:00Z",
        },
      ],
    }));
    expect(await screen.findByText("待接 2 · 跟单中 4 · 今日跟进 5")).toBeInTheDocument();
    expect(screen.getByText("¥8,200")).toBeInTheDocument();
    fireEvent.click(screen.getByText("QX31"));
    expect(openOrder).toHaveBeenCalledWith(31);
    expect(screen.getByText("临沂鑫源 · 差价 ¥120 · 2026-03-05 10:20")).toBeInTheDocument();
  });

  it.each([
    ["500:服务器开小差了", "服务器开小差了"],
    ["500:", "加载失败"],
  ])("shows the failure %j as %j and keeps the tiles empty", async (failure, shown) => {
    renderView(() => {
      throw failure;
    });
    expect(await screen.findByRole("alert")).toHaveTextContent(shown);
    expect(screen.getByText("待接 — · 跟单中 — · 今日跟进 —")).toBeInTheDocument();
    expect(screen.getAllByText("—")).toHaveLength(4);
  });
});
