import { act, render, screen } from "@testing-library/react";
import { setClockForTests } from "../../core/clock";
import { shanghai } from "../testing/fakePlatform";
import { ReclaimCountdownText } from "./ReclaimCountdownText";
import { createSecondClock } from "./secondClock";

afterEach(() => {
  setClockForTests(null);
  vi.useRealTimers();
});

describe("the screen's second clock", () => {
  it("moves every countdown each second and stops ticking once nothing reads it", () => {
    vi.useFakeTimers();
    let nowMs = shanghai("2024-05-01 07:59:58");
    setClockForTests(() => nowMs);
    const clock = createSecondClock();
    const view = render(
      <>
        <ReclaimCountdownText
          reclaimKind="hold"
          reclaimAt="2024-05-01 08:00:00"
          clock={clock}
          size="small"
        />
        <ReclaimCountdownText
          reclaimKind="pool"
          reclaimAt="2024-05-02 09:00:00"
          clock={clock}
          size="large"
        />
      </>,
    );
    expect(screen.getByText("00:00:02")).toBeInTheDocument();
    expect(screen.getByText("1天 01:00:02")).toBeInTheDocument();
    expect(vi.getTimerCount()).toBe(1);

    nowMs += 1_000;
    act(() => vi.advanceTimersByTime(1_000));
    expect(screen.getByText("00:00:01")).toBeInTheDocument();
    expect(screen.getByText("1天 01:00:01")).toBeInTheDocument();

    nowMs += 1_000;
    act(() => vi.advanceTimersByTime(1_000));
    expect(screen.getByText("即将收回")).toBeInTheDocument();
    expect(screen.getByText("即将收回").parentElement).toHaveClass("reclaim-bad");

    view.unmount();
    expect(vi.getTimerCount()).toBe(0);
  });

  it("shows nothing for a kind without a countdown or a time without seconds", () => {
    const clock = createSecondClock();
    const { container } = render(
      <>
        <ReclaimCountdownText
          reclaimKind=""
          reclaimAt="2024-05-01 08:00:00"
          clock={clock}
          size="small"
        />
        <ReclaimCountdownText
          reclaimKind="pool"
          reclaimAt="2024-05-01 08:00"
          clock={clock}
          size="small"
        />
      </>,
    );
    expect(container).toBeEmptyDOMElement();
  });
});
