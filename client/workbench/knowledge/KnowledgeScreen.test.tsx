import { act, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { KnowledgeScreen } from "./KnowledgeScreen";

const search = () => screen.getByPlaceholderText("搜车长、押车、雨布、到付");

function renderKnowledge() {
  const scrolled: string[] = [];
  Element.prototype.scrollIntoView = function (this: Element) {
    scrolled.push(this.id);
  };
  render(<KnowledgeScreen onBack={vi.fn()} />);
  return scrolled;
}

describe("KnowledgeScreen", () => {
  it("shows the intro and the seven module tiles", () => {
    renderKnowledge();
    expect(screen.getByText(/^打电话前翻一翻/)).toBeInTheDocument();
    expect(
      [...document.querySelectorAll(".kb-tile-title")].map((tile) => tile.textContent),
    ).toEqual([
      "1. 我们是哪一方",
      "2. 车型速查",
      "3. 这票货配哪辆车",
      "4. 运价怎么看",
      "5. 电话里怎么说",
      "6. 成交后交清楚",
      "7. 协议怎么发",
    ]);
  });

  it("searches as the user types, opens a hit at its section and comes back to the results", () => {
    const scrolled = renderKnowledge();
    fireEvent.change(search(), { target: { value: " 押车 " } });
    const titles = () =>
      [...document.querySelectorAll(".kb-hit-title")].map((title) => title.textContent);
    expect(titles()).toEqual(["什么时候价会高", "押车和杂费", "成交前把这几样问全"]);
    fireEvent.click(screen.getByText("押车和杂费"));
    expect(screen.getByRole("heading", { name: "运价怎么看" })).toBeInTheDocument();
    expect(scrolled).toEqual(["kb-section-wait-fee"]);
    fireEvent.click(screen.getByRole("button", { name: "返回" }));
    expect(search()).toHaveValue(" 押车 ");
    expect(titles()).toHaveLength(3);
  });

  it("says when nothing is found", () => {
    renderKnowledge();
    fireEvent.change(search(), { target: { value: " 潜水艇 " } });
    expect(screen.getByText("没有找到「潜水艇」")).toBeInTheDocument();
  });

  it("draws the vehicle pictures and every block kind", () => {
    renderKnowledge();
    fireEvent.click(screen.getByText("2. 车型速查"));
    expect(screen.getAllByRole("img").map((img) => img.getAttribute("aria-label"))).toEqual([
      "高栏车示意图",
      "平板车示意图",
      "厢式车示意图",
      "冷藏车示意图",
      "小厢货示意图",
      "爬梯车示意图",
      "自卸车示意图",
      "罐车示意图",
      "尾板车示意图",
    ]);
    expect(document.querySelectorAll(".kb-table").length).toBeGreaterThan(0);
    expect(document.querySelectorAll(".kb-tip").length).toBeGreaterThan(0);
    fireEvent.click(screen.getByRole("button", { name: "返回" }));
    fireEvent.click(screen.getByText("5. 电话里怎么说"));
    expect(document.querySelectorAll(".kb-script").length).toBeGreaterThan(0);
  });
});

describe("copy block", () => {
  afterEach(() => vi.useRealTimers());

  function openContract(writeText: (text: string) => Promise<void>) {
    Object.defineProperty(navigator, "clipboard", { value: { writeText }, configurable: true });
    renderKnowledge();
    fireEvent.change(search(), { target: { value: "可复制" } });
    fireEvent.click(screen.getByText("可复制的一段"));
  }

  it("puts the text on the clipboard and says so for a moment", async () => {
    const writeText = vi.fn((_text: string) => Promise.resolve());
    openContract(writeText);
    vi.useFakeTimers();
    await act(async () => fireEvent.click(screen.getByRole("button", { name: "复制" })));
    expect(writeText.mock.calls[0][0]).toMatch(/^运输信息确认/);
    expect(screen.getByRole("button", { name: "已复制" })).toBeInTheDocument();
    act(() => vi.advanceTimersByTime(1400));
    expect(screen.getByRole("button", { name: "复制" })).toBeInTheDocument();
  });

  it("keeps its label when the clipboard refuses", async () => {
    openContract(() => Promise.reject(new Error("denied")));
    fireEvent.click(screen.getByRole("button", { name: "复制" }));
    await waitFor(() => expect(screen.getByRole("button", { name: "复制" })).toBeInTheDocument());
    expect(screen.queryByRole("button", { name: "已复制" })).not.toBeInTheDocument();
  });
});
