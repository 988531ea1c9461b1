import { fireEvent, render, screen, waitFor } from "@testing-library/react";
import { setClockForTests } from "../../core/clock";
import { callsOf, fakeHost } from "../../core/testing/fakeHost";
import { AttendanceView } from "./AttendanceView";

vi.mock("../../core/host");

const shanghai = (text: string) => Date.parse(`${text.replace(" ", "T")}+08:00`);

beforeEach(() => setClockForTests(() => shanghai("2026-03-03 08:50:00")));
afterEach(() => {
  setClockForTests(null);
  vi.clearAllMocks();
});

type Answers = { today?: () => unknown; month?: (month: string) => unknown; punch?: () => unknown };

function renderView(answers: Answers) {
  fakeHost({
    api_call: (args) => {
      const path = String(args.path);
      if (path === "/attendance/today") return answers.today?.() ?? {};
      if (path === "/attendance/month") {
        const month = String((args.query as Record<string, string>).month);
        return answers.month?.(month) ?? { month, days: [] };
      }
      return answers.punch?.() ?? {};
    },
  });
  render(<AttendanceView onBack={vi.fn()} />);
}

const punchButton = () => screen.getByRole("button", { name: /打卡|今日已完成|提交中/ });

describe("AttendanceView", () => {
  it("punches in with the device id and shows the time and the calendar cell", async () => {
    let punchedAt = 0;
    renderView({
      today: () => ({ today: { date: "2026-03-03", clockInAtMs: punchedAt } }),
      month: (month) => ({
        month,
        schedule: { workStart: "08:30", workEnd: "17:30" },
        summary: { workdays: 22, present: 1, normal: 1 },
        days: [
          { date: "2026-03-01", isWorkday: false },
          { date: "2026-03-02", isWorkday: true, dayStatus: "absent" },
          { date: "2026-03-03", isWorkday: true, clockInAtMs: punchedAt },
        ],
      }),
      punch: () => {
        punchedAt = shanghai("2026-03-03 08:50:00");
        return {};
      },
    });
    expect(
      await screen.findByText("班次 08:30 – 17:30 · 上班 --:-- · 下班 --:--"),
    ).toBeInTheDocument();
    expect(screen.getByRole("heading", { name: "上班打卡" })).toBeInTheDocument();
    expect(
      screen.getByText("应出勤 22 · 出勤 1 · 正常 1 · 迟到 0 · 早退 0 · 缺勤 0"),
    ).toBeInTheDocument();
    expect(document.querySelectorAll(".att-blank")).toHaveLength(6);
    expect(screen.getByText("02").parentElement).toHaveClass("att-bad");
    expect(screen.getByText("01").parentElement).toHaveClass("att-muted");

    fireEvent.click(punchButton());
    expect(
      await screen.findByText("班次 08:30 – 17:30 · 上班 08:50 · 下班 --:--"),
    ).toBeInTheDocument();
    expect(punchButton()).toHaveTextContent("下班打卡");
    expect(screen.getByText("03 · 今").parentElement).toHaveTextContent("03 · 今08:50—");
    expect(callsOf("api_call").find((args) => args.method === "POST")).toMatchObject({
      path: "/attendance/punch",
      body: { deviceId: "dev-1" },
    });
  });

  it("is done for the day after both punches", async () => {
    renderView({
      today: () => ({
        today: {
          date: "2026-03-03",
          clockInAtMs: shanghai("2026-03-03 08:50:00"),
          clockOutAtMs: shanghai("2026-03-03 18:05:00"),
        },
      }),
    });
    await waitFor(() => expect(punchButton()).toHaveTextContent("今日已完成"));
    expect(punchButton()).toBeDisabled();
    expect(screen.getByText("班次 09:00 – 18:00 · 上班 08:50 · 下班 18:05")).toBeInTheDocument();
  });

  it("switches months across the year end and asks for each", async () => {
    setClockForTests(() => shanghai("2026-01-10 10:00:00"));
    renderView({});
    expect(await screen.findByText("2026-01")).toBeInTheDocument();
    fireEvent.click(screen.getByRole("button", { name: "上个月" }));
    expect(screen.getByText("2025-12")).toBeInTheDocument();
    fireEvent.click(screen.getByRole("button", { name: "下个月" }));
    fireEvent.click(screen.getByRole("button", { name: "下个月" }));
    expect(screen.getByText("2026-02")).toBeInTheDocument();
    await waitFor(() =>
      expect(
        callsOf("api_call")
          .filter((args) => args.path === "/attendance/month")
          .map((args) => (args.query as Record<string, string>).month),
      ).toEqual(["2026-01", "2025-12", "2026-01", "2026-02"]),
    );
  });

  it.each([
    [
      "load",
      {
        today: () => {
          throw "500:";
        },
      },
      "考勤加载失败",
    ],
    [
      "punch",
      {
        punch: () => {
          throw "409:今天已经打过卡了";
        },
      },
      "今天已经打过卡了",
    ],
    [
      "punch without message",
      {
        punch: () => {
          throw "500:";
        },
      },
      "打卡失败",
    ],
  ])("shows a failed %s", async (_case, answers: Answers, shown) => {
    renderView(answers);
    await waitFor(() => expect(callsOf("api_call").length).toBeGreaterThanOrEqual(2));
    if (answers.punch) fireEvent.click(await screen.findByRole("button", { name: "上班打卡" }));
    expect(await screen.findByRole("alert")).toHaveTextContent(shown);
    expect(punchButton()).toBeEnabled();
  });
});
