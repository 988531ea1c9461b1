import { fireEvent, render, screen } from "@testing-library/react";
import { apiCalls, callsOf, fakeHost } from "../../core/testing/fakeHost";
import { downloadCalendarFile } from "../calendar/downloadCalendarFile";
import { createSecondClock } from "../leads/secondClock";
import { bookLeadReminder } from "../reminders/reminders";
import { OldShipperCard } from "./OldShipperCard";

vi.mock("../../core/host");
vi.mock("../reminders/reminders", () => ({ bookLeadReminder: vi.fn() }));
vi.mock("../calendar/downloadCalendarFile", () => ({ downloadCalendarFile: vi.fn() }));

vi.setConfig({ testTimeout: 20_000 });

type Card = Record<string, unknown>;

function serve(card: Card, feedback: (body: Record<string, unknown>) => unknown = () => ({})) {
  let current = card;
  fakeHost({
    api_call: (args) => {
      const key = `${String(args.method)} ${String(args.path)}`;
      if (key === "GET /leads/a/31") return { card: current };
      if (key === "POST /leads/a/31/feedback") {
        const body = args.body as Record<string, unknown>;
        const answer = feedback(body);
        current = { ...current, feedback: { resultLabel: String(body.result), note: body.note } };
        return answer;
      }
      throw "404:未知接口";
    },
  });
}

const CALLABLE = { contactName: "王总", contactPhone: "13800138000", phoneVisible: true };

async function renderCard(card: Card, feedback?: (body: Record<string, unknown>) => unknown) {
  serve(card, feedback);
  render(<OldShipperCard leadId={31} clock={createSecondClock()} />);
  await screen.findByRole("heading", { name: "王总" });
}

function feedbackBodies(): unknown[] {
  return callsOf("api_call")
    .filter((args) => args.method === "POST")
    .map((args) => args.body);
}

afterEach(() => {
  vi.clearAllMocks();
});

describe("feedback form", () => {
  it("offers the five results, booked first, and refuses a booking without a date", async () => {
    await renderCard(CALLABLE);
    const choices = screen.getAllByRole("button", { pressed: false }).map((b) => b.textContent);
    expect(choices).toEqual(["这阵不发", "这票有货要做", "打不通", "空号或不是货主"]);
    expect(screen.getByRole("button", { pressed: true })).toHaveTextContent("约了下次发货");
    expect(
      screen.getByText("到点前 30 分钟本机提醒，并下载日历文件方便导入系统日程。"),
    ).toBeInTheDocument();
    fireEvent.click(screen.getByRole("button", { name: "保存反馈" }));
    expect(await screen.findByRole("alert")).toHaveTextContent("约了下次发货时要填写日期和时间");
    expect(apiCalls()).toEqual(["GET /leads/a/31"]);
  });

  it.each([
    [true, "已提交，到点前 30 分钟本机提醒；日历文件已下载"],
    [false, "已提交。请允许通知后，到点前才会本机提醒"],
  ])(
    "books the reminder and the calendar file for a booked shipment (allowed: %s)",
    async (allowed, notice) => {
      vi.mocked(bookLeadReminder).mockResolvedValue(allowed);
      await renderCard(CALLABLE);
      fireEvent.change(screen.getByLabelText("下次发货时间"), {
        target: { value: "2030-05-03T09:30" },
      });
      fireEvent.change(screen.getByPlaceholderText("备注，可空"), {
        target: { value: " 带回单 " },
      });
      fireEvent.click(screen.getByRole("button", { name: "保存反馈" }));
      expect(await screen.findByRole("status")).toHaveTextContent(notice);
      expect(feedbackBodies()).toEqual([
        { result: "booked", nextContactOn: "2030-05-03 09:30", note: " 带回单 " },
      ]);
      expect(bookLeadReminder).toHaveBeenCalledWith(31, "王总", "2030-05-03 09:30", " 带回单 ");
      expect(downloadCalendarFile).toHaveBeenCalledWith({
        title: "约定发货 · 王总",
        at: "2030-05-03 09:30",
        description: "带回单",
      });
      // The card is read again and the form keeps its values.
      await screen.findByRole("button", { name: "再次跟进" });
      expect(apiCalls().filter((call) => call === "GET /leads/a/31")).toHaveLength(2);
      expect(screen.getByLabelText("下次发货时间")).toHaveValue("2030-05-03T09:30");
      expect(screen.getByPlaceholderText("备注，可空")).toHaveValue(" 带回单 ");
    },
  );

  it.each([
    ["这阵不发", "idle"],
    ["这票有货要做", "has_cargo"],
    ["打不通", "no_answer"],
    ["空号或不是货主", "invalid"],
  ])("sends %s without a date and books nothing", async (text, key) => {
    await renderCard(CALLABLE);
    fireEvent.click(screen.getByRole("button", { name: text }));
    expect(screen.queryByLabelText("下次发货时间")).not.toBeInTheDocument();
    fireEvent.click(screen.getByRole("button", { name: "保存反馈" }));
    await screen.findByRole("button", { name: "再次跟进" });
    expect(feedbackBodies()).toEqual([{ result: key, nextContactOn: "", note: "" }]);
    expect(bookLeadReminder).not.toHaveBeenCalled();
    expect(downloadCalendarFile).not.toHaveBeenCalled();
  });

  it.each([
    ["400:备注太长", "备注太长"],
    ["", "反馈失败"],
  ])("shows a failed feedback (%j) and keeps what was typed", async (failure, text) => {
    await renderCard(CALLABLE, () => {
      throw failure;
    });
    fireEvent.click(screen.getByRole("button", { name: "打不通" }));
    fireEvent.change(screen.getByPlaceholderText("备注，可空"), { target: { value: "晚上再打" } });
    fireEvent.click(screen.getByRole("button", { name: "保存反馈" }));
    expect(await screen.findByRole("alert")).toHaveTextContent(text);
    expect(screen.getByPlaceholderText("备注，可空")).toHaveValue("晚上再打");
    expect(screen.getByRole("button", { pressed: true })).toHaveTextContent("打不通");
    expect(screen.getByRole("button", { name: "保存反馈" })).toBeEnabled();
  });

  it.each([
    [
      "a short visible number without feedback",
      { phoneVisible: true, contactPhone: "138001" },
      null,
    ],
    [
      "a withheld number with feedback",
      { phoneVisible: false, contactPhone: "138****8000", feedback: { resultLabel: "打不通" } },
      "再次跟进",
    ],
  ])("with %s the form shows %j", async (_case, fields, submit) => {
    await renderCard({ contactName: "王总", ...fields });
    const form = screen.queryByRole("form", { name: "跟进反馈" });
    if (submit === null) expect(form).toBeNull();
    else expect(screen.getByRole("button", { name: submit })).toBeInTheDocument();
    expect(screen.getByText(/ · 请先跟进上一条未反馈线索$/)).toBeInTheDocument();
  });
});
