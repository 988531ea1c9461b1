import { fireEvent, render, screen, waitFor } from "@testing-library/react";
import { callsOf, fakeHost } from "../../core/testing/fakeHost";
import type { Party } from "./saveToContacts";
import { SaveContactDialog } from "./SaveContactDialog";

vi.mock("../../core/host");

// The first render of a file pays for loading the page's modules; a busy machine needs room.
vi.setConfig({ testTimeout: 20_000 });

afterEach(() => vi.clearAllMocks());

type Answers = { preview?: () => unknown; save?: () => unknown };

function serve({ preview = () => ({}), save = () => ({}) }: Answers) {
  fakeHost({
    api_call: (args) => (args.path === "/contacts/from-order/preview" ? preview() : save()),
  });
}

function openDialog(party: Party) {
  const onClose = vi.fn();
  const onNotice = vi.fn();
  render(<SaveContactDialog orderId={7} party={party} onClose={onClose} onNotice={onNotice} />);
  return { onClose, onNotice };
}

const saves = () => callsOf("api_call").filter((c) => c.path === "/contacts/from-order");
const submit = () => screen.getAllByRole("button").at(-1) as HTMLButtonElement;
const phone = () => screen.getByPlaceholderText("电话") as HTMLInputElement;

describe("save to contacts dialog", () => {
  it("proposes the shipper, warns about a virtual number and saves the real one without a plate", async () => {
    serve({
      preview: () => ({
        name: "王经理",
        phone: "17012345678",
        plate: "鲁A1",
        hint: "已有同名联系人",
      }),
      save: () => ({ message: "已存入通讯录：王经理" }),
    });
    const { onNotice } = openDialog("shipper");
    expect(screen.getByRole("dialog", { name: "存货主" })).toBeTruthy();
    expect(screen.getByText("加载中…")).toBeTruthy();
    const name = (await screen.findByPlaceholderText("姓名")) as HTMLInputElement;
    expect(name.value).toBe("王经理");
    expect(document.activeElement).toBe(name);
    expect(screen.getByText("可改成真号后再存。虚拟号过期后往往打不通。")).toBeTruthy();
    expect(screen.queryByPlaceholderText("车牌，可空")).toBeNull();
    expect(screen.getByText("可能是虚拟号，过期后打不通，建议改成真号再存")).toBeTruthy();
    expect(submit().textContent).toBe("仍要保存");

    fireEvent.change(phone(), { target: { value: "138-0013 8000" } });
    expect(phone().value).toBe("13800138000");
    // A real number: the preview's own hint comes back in the banner.
    expect(screen.getByText("已有同名联系人")).toBeTruthy();
    expect(submit().textContent).toBe("存入通讯录");
    fireEvent.change(name, { target: { value: "  王总 " } });
    fireEvent.click(submit());

    await waitFor(() => expect(onNotice).toHaveBeenCalledWith("已存入通讯录：王经理"));
    expect(saves().map((c) => c.body)).toEqual([
      {
        orderId: 7,
        party: "shipper",
        name: "王总",
        phone: "13800138000",
        plate: "",
        deviceId: "dev-1",
      },
    ]);
  });

  it("saves the driver with the plate, and says so when the backend gives no message", async () => {
    serve({ preview: () => ({ name: "赵师傅", phone: "13900139000", plate: "鲁A1" }) });
    const { onNotice } = openDialog("driver");
    expect(screen.getByRole("dialog", { name: "存司机" })).toBeTruthy();
    const plate = (await screen.findByPlaceholderText("车牌，可空")) as HTMLInputElement;
    expect(plate.value).toBe("鲁A1");
    expect(screen.queryByRole("status")).toBeNull();
    fireEvent.change(plate, { target: { value: " 鲁B2 " } });
    fireEvent.click(screen.getByRole("button", { name: "存入通讯录" }));
    await waitFor(() => expect(onNotice).toHaveBeenCalledWith("已存入通讯录"));
    expect(saves()[0].body).toMatchObject({ party: "driver", plate: "鲁B2" });
  });

  it.each([
    ["the backend's message", "404:订单不存在", "订单不存在"],
    ["its own text without one", "0:", "加载失败"],
  ])(
    "a failed preview shows %s and leaves the inputs to fill by hand",
    async (_, failure, line) => {
      serve({
        preview: () => {
          throw failure;
        },
      });
      openDialog("shipper");
      expect(await screen.findByText(line)).toBeTruthy();
      expect((screen.getByPlaceholderText("姓名") as HTMLInputElement).value).toBe("");
      expect(submit().disabled).toBe(true);
      fireEvent.change(phone(), { target: { value: "021-654" } });
      expect(submit().disabled).toBe(true);
      fireEvent.change(phone(), { target: { value: "0216543210" } });
      expect(submit().disabled).toBe(false);
      fireEvent.change(phone(), { target: { value: "4008-123-456-7890-1234-5" } });
      expect(phone().value).toBe("4008123456789012");
      expect(submit().textContent).toBe("仍要保存");
    },
  );

  it.each([
    ["the backend's message", "409:该号码已在通讯录", "该号码已在通讯录"],
    ["its own text without one", "0:", "保存失败"],
  ])("a failed save shows %s and keeps what was typed", async (_, failure, line) => {
    serve({
      preview: () => ({ name: "赵师傅", phone: "13900139000", plate: "" }),
      save: () => {
        throw failure;
      },
    });
    const { onNotice, onClose } = openDialog("driver");
    const plate = (await screen.findByPlaceholderText("车牌，可空")) as HTMLInputElement;
    fireEvent.change(plate, { target: { value: "鲁C3" } });
    fireEvent.change(phone(), { target: { value: "13700137000" } });
    fireEvent.click(submit());
    expect(submit().textContent).toBe("保存中…");
    expect(screen.getByRole("button", { name: "取消" })).toHaveProperty("disabled", true);
    expect(await screen.findByText(line)).toBeTruthy();
    expect(submit().textContent).toBe("存入通讯录");
    expect(submit().disabled).toBe(false);
    expect(plate.value).toBe("鲁C3");
    expect(phone().value).toBe("13700137000");
    expect((screen.getByPlaceholderText("姓名") as HTMLInputElement).value).toBe("赵师傅");
    expect(onNotice).not.toHaveBeenCalled();
    expect(onClose).not.toHaveBeenCalled();
  });

  it("closes by 取消, 关闭 and Escape, with the save held back while loading", () => {
    serve({ preview: () => new Promise(() => {}) });
    const { onClose } = openDialog("shipper");
    expect(submit().disabled).toBe(true);
    fireEvent.click(screen.getByRole("button", { name: "取消" }));
    fireEvent.click(screen.getByRole("button", { name: "关闭" }));
    fireEvent.keyDown(window, { key: "Escape" });
    expect(onClose).toHaveBeenCalledTimes(3);
  });
});
