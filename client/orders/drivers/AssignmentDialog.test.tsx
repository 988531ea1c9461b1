import { fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { saveSession } from "../../core/session";
import { callsOf, fakeHost, makeSession } from "../../core/testing/fakeHost";
import { readOrder, type Order } from "../orderRecord";
import { AssignmentDialog, type DriverSeed } from "./AssignmentDialog";

vi.mock("../../core/host");

const ORDER = readOrder({
  id: 9,
  status: "order_following",
  logisticsProgress: "lp_inquiry",
  origin: "临沂",
  dest: "石家庄",
  vehicleLength: "9.6米",
}) as Order;

type Handlers = {
  api?: (args: Record<string, unknown>) => unknown;
  upload?: (args: Record<string, unknown>) => unknown;
};

let inFlight = 0;
let mostInFlight = 0;

async function renderDialog(handlers: Handlers = {}, seed: DriverSeed | null = null) {
  fakeHost({
    api_call: handlers.api ?? (() => ({ order: { id: 9 } })),
    upload_image: async (args) => {
      inFlight += 1;
      mostInFlight = Math.max(mostInFlight, inFlight);
      await new Promise((resolve) => setTimeout(resolve, 5));
      inFlight -= 1;
      return handlers.upload
        ? handlers.upload(args)
        : { key: `uploads/${String(args.purpose)}/${String(args.fileName)}` };
    },
  });
  await saveSession(makeSession());
  const onDone = vi.fn();
  render(
    <AssignmentDialog
      order={ORDER}
      seed={seed}
      onClose={vi.fn()}
      onDone={onDone}
      onChanged={async () => {}}
    />,
  );
  return { onDone };
}

const input = (label: string) => screen.getByLabelText(label) as HTMLInputElement;
const type = (label: string, value: string) =>
  fireEvent.change(input(label), { target: { value } });
const image = (name: string) => new File(["img"], name, { type: "image/jpeg" });
const choose = (label: string, ...files: File[]) =>
  fireEvent.change(input(label), { target: { files } });
const submit = () => fireEvent.click(screen.getByRole("button", { name: /确认配车|提交中…/ }));

function fillValidForm() {
  type("货主价", "3000");
  type("司机价", " 2600 ");
  choose("行驶证", image("v.jpg"));
  choose("驾驶证", image("d.jpg"));
}

beforeEach(() => {
  localStorage.clear();
  inFlight = 0;
  mostInFlight = 0;
});
afterEach(() => vi.clearAllMocks());

describe("AssignmentDialog", () => {
  it("starts from the seed and searches around the order", async () => {
    await renderDialog(
      {
        api: (args) =>
          args.path === "/drivers/search"
            ? { items: [{ phone: "139****0001", name: "马国栋", plate: "鲁Q1", dialToken: "t1" }] }
            : { phone: "139-0000-0001" },
      },
      { phone: "13700000003", name: "杨树林", plate: "豫A2" },
    );
    expect([input("司机电话").value, input("司机姓名").value, input("车牌").value]).toEqual([
      "13700000003",
      "杨树林",
      "豫A2",
    ]);
    type("搜司机", " 马 ");
    fireEvent.click(screen.getByRole("button", { name: "查找" }));
    fireEvent.click(await screen.findByRole("button", { name: /马国栋/ }));
    await waitFor(() => expect(input("司机电话").value).toBe("13900000001"));
    expect([input("司机姓名").value, input("车牌").value]).toEqual(["马国栋", "鲁Q1"]);
    expect(callsOf("api_call").map((c) => [c.path, c.query, c.body])).toEqual([
      [
        "/drivers/search",
        { q: "马", origin: "临沂", dest: "石家庄", vehicleLength: "9.6米" },
        null,
      ],
      [
        "/calls/reveal",
        {},
        { dialToken: "t1", purpose: "assign", party: "driver", orderId: 9, displayName: "马国栋" },
      ],
    ]);
  });

  it.each([
    ["/drivers/search", "查找失败"],
    ["/calls/reveal", "选用失败"],
  ])("shows the fallback when %s fails without a message", async (failing, text) => {
    await renderDialog({
      api: (args) => {
        if (args.path === failing) throw "500:";
        return { items: [{ phone: "139****0001", name: "", dialToken: "t1" }] };
      },
    });
    fireEvent.click(screen.getByRole("button", { name: "查找" }));
    if (failing === "/calls/reveal")
      fireEvent.click(await screen.findByRole("button", { name: /司机/ }));
    expect(await screen.findByRole("alert")).toHaveTextContent(text);
  });

  it.each([
    ["missing details", () => type("司机电话", "13900000001"), "电话、姓名、货主价、司机价要填全"],
    [
      "a missing licence",
      () => {
        type("司机电话", "13900000001");
        type("司机姓名", "马国栋");
        type("货主价", "3000");
        type("司机价", "2600");
        choose("行驶证", image("v.jpg"));
      },
      "行驶证和驾驶证都要上传",
    ],
  ])("refuses %s without uploading", async (_, fill, text) => {
    await renderDialog();
    fill();
    submit();
    expect(await screen.findByRole("alert")).toHaveTextContent(text);
    expect(callsOf("upload_image")).toEqual([]);
    expect(callsOf("api_call")).toEqual([]);
  });

  it("uploads one image after another, then assigns the driver", async () => {
    const { onDone } = await renderDialog({}, { phone: "13900000001", name: "马国栋", plate: "" });
    fillValidForm();
    const portraits = Array.from({ length: 7 }, (_, i) => image(`p${i}.jpg`));
    choose("司机人像（最多 6 张）", ...portraits);
    choose("身份证正面", image("f1.jpg"), image("f2.jpg"));
    submit();
    expect(screen.getByRole("button", { name: "提交中…" })).toBeDisabled();
    await waitFor(() => expect(onDone).toHaveBeenCalled());
    expect(mostInFlight).toBe(1);
    expect(callsOf("upload_image").map((c) => [c.purpose, c.fileName])).toEqual([
      ["vehicle_license", "v.jpg"],
      ["driver_license", "d.jpg"],
      ["id_card_front", "f1.jpg"],
      ...portraits.slice(0, 6).map((p) => ["portrait", p.name]),
    ]);
    const [assign] = callsOf("api_call");
    expect(assign.path).toBe("/orders/9/assign-driver");
    expect(assign.body).toMatchObject({
      phone: "13900000001",
      vehicleLicenseUrl: "uploads/vehicle_license/v.jpg",
      driverLicenseUrl: "uploads/driver_license/d.jpg",
      extraImages: {
        id_card_front: "uploads/id_card_front/f1.jpg",
        portrait: portraits.slice(0, 6).map((p) => `uploads/portrait/${p.name}`),
      },
      shipperPrice: 3000,
      driverPrice: 2600,
    });
    const progress = within(screen.getByRole("list", { name: "上传进度" }));
    expect(progress.getAllByText(/已上传$/)).toHaveLength(9);
  });

  it("stops at a failed upload, says why and uploads everything again on retry", async () => {
    let failNext = true;
    const { onDone } = await renderDialog(
      {
        upload: (args) => {
          if (args.purpose === "driver_license" && failNext) {
            failNext = false;
            throw "0:图片上传失败（403）";
          }
          return { key: `k/${String(args.purpose)}` };
        },
      },
      { phone: "13900000001", name: "马国栋", plate: "" },
    );
    fillValidForm();
    submit();
    expect(await screen.findByRole("alert")).toHaveTextContent("图片上传失败（403）");
    expect(screen.getByText("驾驶证 d.jpg · 上传失败")).toBeInTheDocument();
    expect(callsOf("api_call")).toEqual([]);
    expect(input("货主价").value).toBe("3000");
    submit();
    await waitFor(() => expect(onDone).toHaveBeenCalled());
    expect(callsOf("upload_image").map((c) => c.purpose)).toEqual([
      "vehicle_license",
      "driver_license",
      "vehicle_license",
      "driver_license",
    ]);
  });

  it("shows the backend's refusal of the assignment", async () => {
    const { onDone } = await renderDialog(
      {
        api: () => {
          throw "400:司机手机号不对";
        },
      },
      { phone: "1390000", name: "马国栋", plate: "" },
    );
    fillValidForm();
    submit();
    expect(await screen.findByRole("alert")).toHaveTextContent("司机手机号不对");
    expect(onDone).not.toHaveBeenCalled();
    expect(screen.getByRole("button", { name: "确认配车" })).toBeEnabled();
  });

  it("asks for the platform only for a third-party channel, and its name for 其他", async () => {
    await renderDialog();
    expect(screen.queryByLabelText("平台")).toBeNull();
    fireEvent.change(input("交易渠道"), { target: { value: "online_third" } });
    expect(input("平台").value).toBe("manbang");
    expect(screen.getByLabelText("平台订单号")).toBeInTheDocument();
    expect(screen.queryByLabelText("平台名称")).toBeNull();
    fireEvent.change(input("平台"), { target: { value: "other" } });
    expect(screen.getByLabelText("平台名称")).toBeInTheDocument();
  });
});
