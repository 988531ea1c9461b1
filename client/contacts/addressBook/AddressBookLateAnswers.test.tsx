// The address book and its card when answers come late, out of order or twice: each case plays
// presses, switches and answers in one order and checks what the screen and the calls show.
import { fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { apiCalls } from "../../core/testing/fakeHost";
import { heldAnswers, type HeldAnswers } from "../../core/testing/heldAnswers";
import { AddressBookScreen } from "./AddressBookScreen";

vi.mock("../../core/host");
vi.mock("../reminders/reminders", () => ({
  bookContactReminder: vi.fn(async () => true),
  cancelContactReminders: vi.fn(),
}));
vi.mock("../calendar/downloadCalendarFile", () => ({ downloadCalendarFile: vi.fn(() => true) }));

vi.setConfig({ testTimeout: 20_000 });

const WANG = { id: 1, kind: "owner", name: "王老板", phone: "13800000001" };
const LI = { id: 2, kind: "owner", name: "李经理", phone: "13800000002" };
const MA = { id: 9, kind: "driver", name: "马师傅", phone: "13900000009" };

function serve(): HeldAnswers {
  return heldAnswers({
    "GET /contacts": (args) => ({
      items: (args.query as { kind: string }).kind === "driver" ? [MA, MA] : [WANG, LI, WANG],
    }),
    "POST /contacts/detail": (args) => ({
      item: (args.body as { id: number }).id === 2 ? LI : { ...WANG, note: "老客户" },
    }),
    "POST /contacts/update": () => ({ message: "已保存" }),
    "POST /contacts/follow-ups": () => ({ followUps: [{ id: 3, content: "明天再打" }] }),
    "POST /contacts/dial": () => ({ phone: "13800000001" }),
    "POST /contacts/appointments": () => ({ appointment: { id: 31 } }),
    "POST /contacts/delete": () => ({}),
  });
}

const heading = () => screen.queryByRole("heading", { level: 3 })?.textContent ?? "";
const callsAfter = (count: number) => apiCalls().slice(count);
const press = (name: string) => fireEvent.click(screen.getByRole("button", { name }));

async function openContact(name: "王老板" | "李经理") {
  const rows = await screen.findAllByRole("button", { name: new RegExp(name) });
  fireEvent.click(rows[0]);
  await waitFor(() => expect(heading()).toBe(name));
}

async function renderBook(focus: number | null = null) {
  const host = serve();
  const view = render(
    <AddressBookScreen
      isManager={false}
      focusContactId={focus}
      openOrder={vi.fn()}
      onBack={vi.fn()}
    />,
  );
  return { host, view };
}

// Each button of the card: what to fill in first, its call, and what the success shows.
type CardButton = [string, string, () => void, string];
const BUTTONS: CardButton[] = [
  ["保存资料", "POST /contacts/update", () => {}, "已保存"],
  [
    "保存跟进",
    "POST /contacts/follow-ups",
    () => fireEvent.change(screen.getByLabelText("跟进"), { target: { value: "明天再打" } }),
    "明天再打",
  ],
  ["复制号码", "POST /contacts/dial", () => {}, "号码已复制：13800000001"],
  [
    "记下预约",
    "POST /contacts/appointments",
    () =>
      fireEvent.change(screen.getByLabelText("预约时间"), {
        target: { value: "2030-05-01T10:00" },
      }),
    "已记下预约，到点前 30 分钟本机提醒；日历文件已下载",
  ],
];

describe("address book with late answers", () => {
  beforeEach(() => {
    Object.assign(navigator, { clipboard: { writeText: vi.fn(async () => undefined) } });
  });

  describe.each(BUTTONS)("%s", (button, call, fill, shown) => {
    it.each([
      ["success", true],
      ["failure", false],
    ])("a %s after a switch to another contact lands nowhere", async (_name, succeeds) => {
      const { host } = await renderBook();
      await openContact("王老板");
      fill();
      host.hold(call);
      press(button);
      await waitFor(() => expect(host.held()).toEqual([call]));
      await openContact("李经理");
      const before = apiCalls().length;
      if (succeeds) await host.release(call);
      else await host.fail(call, { text: "409:已被别人改过" });

      expect(heading()).toBe("李经理");
      expect(screen.queryByText(shown, { selector: ".banner, .banner *" })).toBeNull();
      expect(screen.queryByText("已被别人改过")).toBeNull();
      // Only a save changes the list: its re-read is of the list shown now, never a reopening.
      const reread = succeeds && call === "POST /contacts/update" ? ["GET /contacts"] : [];
      await waitFor(() => expect(callsAfter(before)).toEqual(reread));
    });

    it("sends once per press, disables the card's buttons and lands on its own contact", async () => {
      const { host } = await renderBook();
      await openContact("王老板");
      fill();
      host.hold(call);
      press(button);
      const running = screen.getAllByRole("button", { name: /中…$/ });
      expect(running).toHaveLength(1);
      fireEvent.click(running[0]);
      expect(running[0]).toBeDisabled();
      await waitFor(() => expect(host.held()).toEqual([call]));
      // Another contact's card is idle while this call runs.
      await openContact("李经理");
      expect(screen.getByRole("button", { name: "复制号码" })).toBeEnabled();
      await openContact("王老板");
      host.answerAtOnce();
      await host.release(call);
      expect(apiCalls().filter((name) => name === call)).toHaveLength(1);
    });
  });

  it("keeps what was typed for one contact off another", async () => {
    await renderBook();
    await openContact("王老板");
    fireEvent.change(screen.getByLabelText("跟进"), { target: { value: "货主说明天装" } });
    fireEvent.change(screen.getByLabelText("预约时间"), { target: { value: "2030-05-01T10:00" } });
    await openContact("李经理");
    expect(screen.getByLabelText("跟进")).toHaveValue("");
    expect(screen.getByLabelText("预约时间")).toHaveValue("");
    expect(screen.getByRole("button", { name: "保存跟进" })).toBeDisabled();
    expect(screen.getByRole("button", { name: "记下预约" })).toBeDisabled();
  });

  it("keeps a field typed while the detail was on its way and takes the others from it", async () => {
    const { host } = await renderBook();
    await openContact("李经理");
    host.hold("POST /contacts/detail");
    fireEvent.click(screen.getAllByRole("button", { name: /王老板/ })[0]);
    await waitFor(() => expect(heading()).toBe("王老板"));
    fireEvent.change(screen.getByLabelText("姓名"), { target: { value: "王老板（城东）" } });
    await host.release("POST /contacts/detail");
    await waitFor(() => expect(screen.getByLabelText("备注")).toHaveValue("老客户"));
    expect(screen.getByLabelText("姓名")).toHaveValue("王老板（城东）");
  });

  it.each([
    ["in order", ["first", "second"]],
    ["out of order", ["second", "first"]],
  ] as const)(
    "ends on the contact opened last when the details answer %s",
    async (_name, order) => {
      const { host } = await renderBook();
      await openContact("李经理");
      host.hold("POST /contacts/detail");
      fireEvent.click(screen.getAllByRole("button", { name: /王老板/ })[0]);
      fireEvent.click(screen.getByRole("button", { name: /李经理/ }));
      await waitFor(() => expect(host.held()).toHaveLength(2));
      for (const which of order)
        await host.release("POST /contacts/detail", { newest: which === "second" });
      expect(heading()).toBe("李经理");
    },
  );

  it("draws rows with repeated ids one each, also after a switch of kind", async () => {
    await renderBook();
    await waitFor(() => expect(screen.getAllByRole("button", { name: /王老板/ })).toHaveLength(2));
    press("司机");
    await waitFor(() => expect(screen.getAllByRole("button", { name: /马师傅/ })).toHaveLength(2));
    expect(screen.queryByRole("button", { name: /王老板|李经理/ })).toBeNull();
    expect(within(screen.getByRole("list")).getAllByRole("listitem")).toHaveLength(2);
  });

  it("sends nothing once the screen has gone", async () => {
    const { host, view } = await renderBook(1);
    host.hold("GET /contacts", "POST /contacts/detail");
    await waitFor(() => expect(host.held().length).toBeGreaterThan(0));
    view.unmount();
    const before = apiCalls().length;
    while (host.held().length > 0) await host.release(host.held()[0]);
    expect(callsAfter(before)).toEqual([]);
  });
});
