// The attendance view when answers come late, out of order, twice or after it was left: each case
// plays presses, month switches and answers in one order and checks what is shown and sent.
import { fireEvent, render, screen, waitFor } from "@testing-library/react";
import { setClockForTests } from "../../core/clock";
import { apiCalls, callsOf } from "../../core/testing/fakeHost";
import { heldAnswers, type HeldAnswers } from "../../core/testing/heldAnswers";
import { AttendanceView } from "./AttendanceView";

vi.mock("../../core/host");

vi.setConfig({ testTimeout: 20_000 });

beforeEach(() => setClockForTests(() => Date.parse("2026-03-03T08:50:00+08:00")));
afterEach(() => setClockForTests(null));

// Each month answers with its own number of workdays, so the summary tells which month landed.
const workdays = (month: string) => Number(month.slice(5));

function serve(): HeldAnswers {
  return heldAnswers({
    "GET /attendance/today": () => ({ today: { date: "2026-03-03" } }),
    "GET /attendance/month": (args) => {
      const month = String((args.query as { month: string }).month);
      return { month, days: [], summary: { workdays: workdays(month) } };
    },
    "POST /attendance/punch": () => ({}),
  });
}

const summary = (month: string) =>
  `应出勤 ${workdays(month)} · 出勤 0 · 正常 0 · 迟到 0 · 早退 0 · 缺勤 0`;
const lastMonthAsked = () =>
  callsOf("api_call")
    .filter((args) => args.path === "/attendance/month")
    .map((args) => (args.query as { month: string }).month)
    .at(-1);
const punchButton = () => screen.getByRole("button", { name: /打卡|提交中/ });
const press = (name: string) => fireEvent.click(screen.getByRole("button", { name }));

type Case = [string, (host: HeldAnswers, unmount: () => void) => Promise<void>];

describe("attendance with late answers", () => {
  it.each<Case>([
    [
      "a punch answered after a month switch reloads the month shown then",
      async (host) => {
        host.hold("POST /attendance/punch");
        fireEvent.click(punchButton());
        press("上个月");
        await screen.findByText(summary("2026-02"));
        await host.release("POST /attendance/punch");
        await waitFor(() => expect(punchButton()).toHaveTextContent("上班打卡"));
        expect(lastMonthAsked()).toBe("2026-02");
        expect(screen.getByText("2026-02")).toBeInTheDocument();
        expect(screen.getByText(summary("2026-02"))).toBeInTheDocument();
      },
    ],
    [
      "a second press while the punch runs sends nothing",
      async (host) => {
        host.hold("POST /attendance/punch");
        fireEvent.click(punchButton());
        fireEvent.click(punchButton());
        expect(punchButton()).toHaveTextContent("提交中…");
        expect(punchButton()).toBeDisabled();
        await host.release("POST /attendance/punch");
        await waitFor(() => expect(punchButton()).toHaveTextContent("上班打卡"));
        expect(apiCalls().filter((c) => c === "POST /attendance/punch")).toHaveLength(1);
      },
    ],
    [
      "months answered out of order end on the month chosen last, and an older failure stays off",
      async (host) => {
        host.hold("GET /attendance/month");
        press("上个月");
        press("上个月");
        await host.release("GET /attendance/month", { newest: true });
        await host.fail("GET /attendance/month");
        await screen.findByText(summary("2026-01"));
        expect(screen.getByText("2026-01")).toBeInTheDocument();
        expect(screen.queryByText("服务器错误")).not.toBeInTheDocument();
      },
    ],
    [
      "a punch answered after the view was left sends no reload",
      async (host, unmount) => {
        host.hold("POST /attendance/punch");
        fireEvent.click(punchButton());
        await waitFor(() => expect(host.held()).toEqual(["POST /attendance/punch"]));
        unmount();
        const before = apiCalls().length;
        await host.release("POST /attendance/punch");
        expect(apiCalls().slice(before)).toEqual([]);
      },
    ],
  ])("%s", async (_name, play) => {
    const host = serve();
    const view = render(<AttendanceView onBack={() => {}} />);
    await screen.findByText(summary("2026-03"));
    await play(host, view.unmount);
  });
});
