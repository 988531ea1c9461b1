import { fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { useLayoutEffect, type ReactNode } from "react";
import { callsOf, fakeHost } from "../../core/testing/fakeHost";
import { AddressBookScreen } from "../addressBook/AddressBookScreen";
import { readContact } from "../contact";
import { ContactCard } from "./ContactCard";

vi.mock("../../core/host");

// Each case renders the whole card and its editor; a busy machine needs room.
vi.setConfig({ testTimeout: 20_000 });

type Api = {
  method: string;
  path: string;
  query: Record<string, string>;
  body: Record<string, unknown>;
};
type Route = (request: Api) => unknown;

const WANG = {
  id: 1,
  kind: "owner",
  name: "王老板",
  phone: "13800000001",
  plate: "旧车牌",
  note: "<b>月结</b>",
  ownerName: "李晓梅",
};
const MA = { id: 9, kind: "driver", name: "马师傅", phone: "13900000009", plate: "鲁Q12345" };

function backend(routes: Record<string, Route> = {}) {
  fakeHost({
    api_call: (args) => {
      const request = args as unknown as Api;
      const route = routes[`${request.method} ${request.path}`];
      if (route) return route(request);
      if (request.path === "/contacts") return { items: [WANG, { id: 2, name: "李经理" }] };
      if (request.path === "/contacts/detail")
        return { item: request.body.id === 9 ? MA : WANG, followUps: [] };
      return {};
    },
  });
}

const posts = (path: string) =>
  callsOf("api_call")
    .filter((args) => args.path === path && args.method === "POST")
    .map((args) => args.body as Record<string, unknown>);

function renderBook({
  isManager = false,
  focus = null as number | null,
  openOrder = vi.fn(),
} = {}) {
  render(
    <AddressBookScreen
      isManager={isManager}
      focusContactId={focus}
      openOrder={openOrder}
      onBack={vi.fn()}
    />,
  );
  return { openOrder };
}

async function openWang() {
  fireEvent.click(await screen.findByRole("button", { name: /王老板/ }));
  return screen.findByRole("heading", { name: "王老板" });
}

const press = (name: string) => fireEvent.click(screen.getByRole("button", { name }));
const field = (label: string) => screen.getByLabelText(label) as HTMLInputElement;

afterEach(() => vi.clearAllMocks());

describe("ContactCard", () => {
  it("shows markup in a name or note as text", async () => {
    backend();
    renderBook();
    await openWang();
    expect(field("备注").value).toBe("<b>月结</b>");
    expect(document.querySelector(".contact-card b")).toBeNull();
  });

  it("saves the trimmed fields, the shipper's plate unchanged, then reloads and reopens", async () => {
    let saved = false;
    backend({
      "POST /contacts/detail": () => ({ item: { ...WANG, phonePending: saved } }),
      "POST /contacts/update": () => ({
        item: { ...WANG, phonePending: (saved = true) },
        phonePending: true,
        message: "已保存，新号码待审核",
      }),
    });
    renderBook();
    await openWang();
    expect(screen.queryByLabelText("车牌")).toBeNull();
    fireEvent.change(field("电话"), { target: { value: " 13800000002 " } });
    press("保存资料");
    expect(await screen.findByText("已保存，新号码待审核")).toBeInTheDocument();
    expect(posts("/contacts/update")).toEqual([
      {
        id: 1,
        name: "王老板",
        phone: "13800000002",
        plate: "旧车牌",
        note: "<b>月结</b>",
        deviceId: "dev-1",
      },
    ]);
    await waitFor(() => expect(posts("/contacts/detail")).toHaveLength(2));
    expect(await screen.findByText("李晓梅 · 电话修改待审核")).toBeInTheDocument();
  });

  it("keeps the typed form and shows the failure when saving fails", async () => {
    backend({
      "POST /contacts/update": () => {
        throw "400:";
      },
    });
    renderBook();
    await openWang();
    fireEvent.change(field("姓名"), { target: { value: "王总" } });
    press("保存资料");
    expect(await screen.findByText("保存失败")).toBeInTheDocument();
    expect(field("姓名").value).toBe("王总");
    fireEvent.change(field("姓名"), { target: { value: "  " } });
    expect(screen.getByRole("button", { name: "保存资料" })).toBeDisabled();
  });

  it("shows a pending phone change and withdraws it", async () => {
    let pending = true;
    backend({
      "POST /contacts/detail": () => ({
        item: WANG,
        phoneChange: pending
          ? { status: "pending", oldPhone: "13800000001", newPhone: "13800000002" }
          : { status: "cancelled" },
      }),
      "POST /contacts/phone-change/cancel": () => {
        pending = false;
        return {};
      },
    });
    renderBook();
    await openWang();
    expect(await screen.findByText("新号码待审核：13800000001 → 13800000002")).toBeInTheDocument();
    press("撤回");
    await waitFor(() => expect(screen.queryByText(/新号码待审核/)).toBeNull());
    expect(posts("/contacts/phone-change/cancel")).toEqual([{ id: 1, deviceId: "dev-1" }]);
  });

  it.each([
    ["a real number", { phone: "138-0000-0001" }, "号码已复制：13800000001", ["13800000001"]],
    ["six digits", { phone: "138 000" }, "获取号码失败", []],
  ])("copies %s", async (_case, answer, message, copied) => {
    const writeText = vi.fn(async (_text: string) => undefined);
    Object.assign(navigator, { clipboard: { writeText } });
    backend({ "POST /contacts/dial": () => answer });
    renderBook();
    await openWang();
    press("复制号码");
    expect(await screen.findByText(message)).toBeInTheDocument();
    expect(writeText.mock.calls.map(([text]) => text)).toEqual(copied);
  });

  it("lists the related orders and opens one", async () => {
    backend({
      "POST /contacts/related-orders": () => ({
        items: [
          { id: 41, orderNo: "", statusLabel: "运输中", origin: "临沂", dest: "" },
          { id: 0 },
        ],
      }),
    });
    const { openOrder } = renderBook();
    await openWang();
    press("相关订单");
    const dialog = await screen.findByRole("dialog", { name: "王老板的订单" });
    fireEvent.click(await within(dialog).findByRole("button", { name: /订单#41/ }));
    expect(openOrder).toHaveBeenCalledWith(41);
    expect(within(dialog).getByText("临沂 → —")).toBeInTheDocument();
  });

  it("deletes after confirmation and closes the card", async () => {
    backend();
    renderBook();
    await openWang();
    press("删除");
    expect(posts("/contacts/delete")).toEqual([]);
    fireEvent.click(within(screen.getByRole("dialog")).getByRole("button", { name: "删除" }));
    expect(await screen.findByText("选择一位联系人")).toBeInTheDocument();
    expect(posts("/contacts/delete")).toEqual([{ id: 1, deviceId: "dev-1" }]);
  });

  it("saves a follow-up and takes the list from items when followUps is absent", async () => {
    backend({
      "POST /contacts/follow-ups": () => ({
        items: [{ id: 5, content: "明天再打", createdAt: "2024-05-01T09:30:00" }],
      }),
    });
    renderBook();
    await openWang();
    fireEvent.change(field("跟进"), { target: { value: " 明天再打 " } });
    press("保存跟进");
    // The saved entry is its text and its time together: wait for the time itself.
    expect(await screen.findByText("2024-05-01 09:30")).toBeInTheDocument();
    expect(screen.getByText("明天再打")).toBeInTheDocument();
    await waitFor(() => expect(field("跟进").value).toBe(""));
    expect(posts("/contacts/follow-ups")[0]).toMatchObject({ content: "明天再打" });
  });

  it("keeps a follow-up typed as the card shows, and a new press on the row starts it again", async () => {
    backend();
    // Types in the commit that draws the card, before its passive effects: a loaded machine.
    function TypeAfterCommit() {
      useLayoutEffect(() => {
        fireEvent.change(field("跟进"), { target: { value: "下午回电" } });
      }, []);
      return null;
    }
    const wang = readContact(WANG)!;
    const card = (opened: number, typing: ReactNode) => (
      <>
        <ContactCard
          selection={{ contact: wang, opened }}
          tab="owner"
          filterKey="owner"
          isManager={false}
          notice=""
          report={{ clear: vi.fn(), notice: vi.fn(), error: vi.fn() }}
          onListChanged={vi.fn()}
          onClosed={vi.fn()}
          openOrder={vi.fn()}
        />
        {typing}
      </>
    );
    const { rerender } = render(card(1, <TypeAfterCommit />));
    expect(field("跟进").value).toBe("下午回电");
    await waitFor(() => expect(posts("/contacts/detail")).toHaveLength(1));
    expect(field("跟进").value).toBe("下午回电");

    rerender(card(2, null));
    expect(field("跟进").value).toBe("");
  });

  it("opens a focus driver on the card while the list keeps showing shippers", async () => {
    backend();
    renderBook({ isManager: true, focus: 9 });
    expect(await screen.findByRole("heading", { name: "马师傅" })).toBeInTheDocument();
    expect(field("车牌").value).toBe("鲁Q12345");
    expect(screen.getByRole("button", { name: "货主" })).toHaveAttribute("aria-pressed", "true");
    expect(screen.getByRole("button", { name: "划转" })).toBeInTheDocument();
  });
});

describe("NewContactDialog", () => {
  it("keeps the values on a refusal, then creates and reloads", async () => {
    let refuse = true;
    backend({
      "POST /contacts": () => {
        if (refuse) throw "400:请填写正确的手机号";
        return {};
      },
    });
    renderBook();
    await screen.findByRole("button", { name: /王老板/ });
    press("司机");
    press("新建");
    const dialog = await screen.findByRole("dialog", { name: "新建司机" });
    const type = (placeholder: string, value: string) =>
      fireEvent.change(within(dialog).getByPlaceholderText(placeholder), { target: { value } });
    type("姓名", " 赵师傅 ");
    type("电话", "123");
    type("车牌", "鲁A1");
    fireEvent.click(within(dialog).getByRole("button", { name: "保存" }));
    expect(await within(dialog).findByText("请填写正确的手机号")).toBeInTheDocument();
    expect(within(dialog).getByPlaceholderText<HTMLInputElement>("姓名").value).toBe(" 赵师傅 ");
    refuse = false;
    fireEvent.click(within(dialog).getByRole("button", { name: "保存" }));
    await waitFor(() => expect(screen.queryByRole("dialog")).toBeNull());
    expect(posts("/contacts").at(-1)).toEqual({
      kind: "driver",
      name: " 赵师傅 ",
      phone: "123",
      plate: "鲁A1",
      note: "",
      deviceId: "dev-1",
    });
  });
});
