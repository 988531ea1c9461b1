import { fireEvent, render, screen, waitFor } from "@testing-library/react";
import { callsOf, fakeHost } from "../../core/testing/fakeHost";
import { AddressBookScreen } from "../addressBook/AddressBookScreen";
import { downloadCalendarFile } from "../calendar/downloadCalendarFile";
import { bookContactReminder, cancelContactReminders } from "../reminders/reminders";

vi.mock("../../core/host");
vi.mock("../reminders/reminders", () => ({
  bookContactReminder: vi.fn(async () => true),
  cancelContactReminders: vi.fn(),
}));
vi.mock("../calendar/downloadCalendarFile", () => ({ downloadCalendarFile: vi.fn(() => true) }));

type Api = { method: string; path: string; query: Record<string, string>; body: unknown };

const MA = { id: 9, kind: "driver", name: "马师傅", phone: "13900000009" };

function backend(book: () => unknown = () => ({ appointment: { id: 31 } })) {
  let booked = false;
  fakeHost({
    api_call: (args) => {
      const { path } = args as unknown as Api;
      if (path === "/contacts") return { items: [MA] };
      if (path === "/contacts/appointments") {
        const answer = book();
        booked = true;
        return answer;
      }
      if (path === "/contacts/detail")
        return {
          item: MA,
          appointments: booked
            ? [{ id: 31, purpose: "depart", scheduledAt: "2024-05-01 10:00", note: "早点" }]
            : [],
        };
      return {};
    },
  });
}

const press = (name: string) => fireEvent.click(screen.getByRole("button", { name }));
const bodiesOf = (path: string) =>
  callsOf("api_call")
    .filter((args) => args.path === path)
    .map((args) => args.body);

async function openDriver() {
  render(
    <AddressBookScreen
      isManager={false}
      focusContactId={null}
      openOrder={vi.fn()}
      onBack={vi.fn()}
    />,
  );
  press("司机");
  fireEvent.click(await screen.findByRole("button", { name: /马师傅/ }));
  await screen.findByRole("heading", { name: "马师傅" });
}

afterEach(() => vi.clearAllMocks());

describe("booking on the contact card", () => {
  it("books, keeps a reminder, downloads the calendar file and lists the appointment", async () => {
    backend();
    await openDriver();
    expect(screen.getByText("约沟通，或约他什么时候能出车。到点前本机提醒。")).toBeInTheDocument();
    const book = screen.getByRole("button", { name: "记下预约" });
    expect(book).toBeDisabled();
    press("预约出车");
    fireEvent.change(screen.getByLabelText("预约时间"), { target: { value: "2024-05-01T10:00" } });
    fireEvent.click(book);
    expect(
      await screen.findByText("已记下预约，到点前 30 分钟本机提醒；日历文件已下载"),
    ).toBeInTheDocument();
    expect(bodiesOf("/contacts/appointments")).toEqual([
      { id: 9, purpose: "depart", scheduledAt: "2024-05-01 10:00", note: "", deviceId: "dev-1" },
    ]);
    expect(bookContactReminder).toHaveBeenCalledWith(31, "马师傅", "预约出车", "2024-05-01 10:00");
    expect(downloadCalendarFile).toHaveBeenCalledWith({
      title: "预约出车 · 马师傅",
      at: "2024-05-01 10:00",
    });
    expect(await screen.findByText("2024-05-01 10:00 早点")).toBeInTheDocument();
    expect(screen.getByLabelText<HTMLInputElement>("预约时间").value).toBe("");
    expect(screen.getByRole("button", { name: "预约沟通" })).toHaveAttribute(
      "aria-pressed",
      "true",
    );
  });

  it("tells the user to allow notifications when they are not allowed", async () => {
    vi.mocked(bookContactReminder).mockResolvedValueOnce(false);
    backend();
    await openDriver();
    fireEvent.change(screen.getByLabelText("预约时间"), { target: { value: "2024-05-01T10:00" } });
    press("记下预约");
    expect(
      await screen.findByText("已记下预约。请允许通知后，到点前才会本机提醒"),
    ).toBeInTheDocument();
  });

  it("keeps the picked time and books nothing locally when the backend refuses", async () => {
    backend(() => {
      throw "400:";
    });
    await openDriver();
    fireEvent.change(screen.getByLabelText("预约时间"), { target: { value: "2024-05-01T10:00" } });
    press("记下预约");
    expect(await screen.findByText("预约失败")).toBeInTheDocument();
    expect(bookContactReminder).not.toHaveBeenCalled();
    expect(downloadCalendarFile).not.toHaveBeenCalled();
    expect(screen.getByLabelText<HTMLInputElement>("预约时间").value).toBe("2024-05-01T10:00");
  });

  it("cancels an appointment and its reminders", async () => {
    backend();
    await openDriver();
    fireEvent.change(screen.getByLabelText("预约时间"), { target: { value: "2024-05-01T10:00" } });
    press("记下预约");
    await screen.findByText("2024-05-01 10:00 早点");
    press("取消");
    await waitFor(() => expect(cancelContactReminders).toHaveBeenCalledWith(31));
    expect(bodiesOf("/contacts/appointments/cancel")).toEqual([
      { appointmentId: 31, deviceId: "dev-1" },
    ]);
  });
});
