import { fireEvent, render, screen, waitFor } from "@testing-library/react";
import { setClockForTests } from "../../core/clock";
import { callsOf, fakeHost } from "../../core/testing/fakeHost";
import { OrderEntryDialog } from "./OrderEntryDialog";

vi.mock("../../core/host");

// Wednesday 4 March 2026 in Shanghai.
beforeEach(() => setClockForTests(() => Date.parse("2026-03-04T12:00:00+08:00")));
afterEach(() => {
  setClockForTests(null);
  vi.clearAllMocks();
});

function renderDialog(create: (args: Record<string, unknown>) => unknown = () => ({})) {
  fakeHost({ api_call: create });
  const onCreated = vi.fn();
  const onClose = vi.fn();
  render(<OrderEntryDialog onClose={onClose} onCreated={onCreated} />);
  return { onCreated, onClose };
}

const field = (label: string) => screen.getByLabelText(label) as HTMLInputElement;
const submitButton = () => screen.getByRole("button", { name: /录入并找车|录入中…/ });

function paste(text: string) {
  fireEvent.change(screen.getByPlaceholderText("贴微信里的一段话，或按下面模板改一改"), {
    target: { value: text },
  });
  fireEvent.click(screen.getByRole("button", { name: "识别并填入" }));
}

describe("OrderEntryDialog", () => {
  it("fills the text and the form from a template at once", () => {
    renderDialog();
    fireEvent.click(screen.getByRole("button", { name: "口语" }));
    expect(screen.getByLabelText("一句话")).toHaveValue(
      "货主李四，电话13900001111，从杭州发往成都，普货32吨，9.6米厢货，后天装，运费12000，备注要雨布",
    );
    expect(
      [
        "联系人",
        "电话",
        "出发地",
        "目的地",
        "货物",
        "吨数",
        "车型",
        "车长",
        "装货时间",
        "运费",
        "备注",
      ].map((label) => field(label).value),
    ).toEqual([
      "李四",
      "13900001111",
      "杭州",
      "成都",
      "普货",
      "32",
      "厢货",
      "9.6",
      "2026-03-06",
      "12000",
      "要雨布",
    ]);
    expect(screen.getByRole("status")).toHaveTextContent(
      "已填入李四、13900001111、杭州→成都、普货、32吨、厢货、9.6米、2026-03-06、运费12000、备注要雨布。请再核对下面的格子。",
    );
  });

  it("shows the leftovers and puts them into the remark on request", () => {
    renderDialog();
    paste("张三 13800138000 上海到广州 钢材 要雨布 XYZ-9 13900139000");
    expect(screen.getByRole("status")).toHaveTextContent("没放进格子的：XYZ-9 13900139000");
    fireEvent.click(screen.getByRole("button", { name: "放进备注" }));
    expect(field("备注")).toHaveValue("要雨布 XYZ-9 13900139000");
    expect(screen.queryByRole("button", { name: "放进备注" })).not.toBeInTheDocument();
  });

  it("keeps the form when nothing is recognised", () => {
    renderDialog();
    paste("张三 13800138000 上海到广州");
    fireEvent.change(field("货物"), { target: { value: "钢材" } });
    paste("，。微信 帮我");
    expect(
      screen.getByText("没认出内容。可以按模板写，也可以直接说姓名、电话和从哪到哪。"),
    ).toBeInTheDocument();
    expect(screen.queryByRole("status")).not.toBeInTheDocument();
    expect(field("联系人")).toHaveValue("张三");
    expect(field("货物")).toHaveValue("钢材");
  });

  it("asks for the required fields and sends nothing", () => {
    renderDialog();
    paste("张三 上海到广州");
    fireEvent.click(submitButton());
    expect(screen.getByText("联系人、电话、出发地、目的地要填全")).toBeInTheDocument();
    expect(callsOf("api_call")).toEqual([]);
  });

  it("creates the corrected order and reports its id while staying busy", async () => {
    const { onCreated } = renderDialog(() => ({ order: { id: 88, orderNo: "VK1" } }));
    fireEvent.click(screen.getByRole("button", { name: "斜杠" }));
    fireEvent.change(field("吨数"), { target: { value: "6" } });
    fireEvent.click(submitButton());
    await waitFor(() => expect(onCreated).toHaveBeenCalledWith(88));
    expect(callsOf("api_call")[0]).toMatchObject({
      method: "POST",
      path: "/orders/self",
      body: {
        contactName: "王五",
        contactPhone: "18612345678",
        origin: "北京",
        dest: "天津",
        cargoName: "设备",
        vehicleType: "平板",
        vehicleLength: "4.2",
        loadingTime: "2026-03-04",
        remark: "",
        weightTons: 6,
        freightAmount: 3000,
      },
    });
    expect(submitButton()).toHaveTextContent("录入中…");
    expect(submitButton()).toBeDisabled();
  });

  it.each<[string, () => unknown, string]>([
    [
      "the backend's refusal",
      () => {
        throw "400:出发地不能为空";
      },
      "出发地不能为空",
    ],
    ["an answer without an order", () => ({ ok: true }), "录入失败"],
  ])("shows %s and keeps the form for another try", async (_, answer, message) => {
    const { onCreated } = renderDialog(answer);
    fireEvent.click(screen.getByRole("button", { name: "空格" }));
    fireEvent.click(submitButton());
    expect(await screen.findByText(message)).toBeInTheDocument();
    expect(onCreated).not.toHaveBeenCalled();
    expect(submitButton()).toBeEnabled();
    expect(field("联系人")).toHaveValue("张三");
  });

  it("keeps pasted markup as plain text", () => {
    renderDialog();
    paste('张三 13800138000 上海到广州 <img src=x onerror="alert(1)">');
    expect(document.querySelector("img")).toBeNull();
    expect(screen.getByRole("status")).toHaveTextContent("<img");
  });
});
