import { readOrder, type Order } from "../orderRecord";
import { transportConfirmationText } from "./transportConfirmation";

function order(json: object): Order {
  const read = readOrder({ id: 1, ...json });
  if (!read) throw new Error("not an order");
  return read;
}

const TERMS = [
  "",
  "1. 我这边是物流信息提供方，只帮双方找货、找车。你们谈妥之后，我的工作就结束，我不参与实际运输。运输过程、路上的纠纷、运费怎么付，都由实际托运人和实际承运人负责。对这段话有异议可以拒绝接单。有纠纷也不要向我主张。",
  "2. 请你向收货方、发货方要真实身份（营业执照或身份证）和真实电话，并保存微信聊天和通话记录，以后有纠纷用得上。需要时我配合把当时的信息再提供出来。",
  "3. 以上看完如果同意，请微信或短信回复「同意」或「确认」。",
];

describe("transport confirmation", () => {
  it("fills every line from the order and its driver", () => {
    const text = transportConfirmationText(
      order({
        origin: "临沂",
        originAddress: "临沂市兰山区工业大道1号",
        dest: "青岛",
        loadingTime: "明早 8 点",
        vehicleType: "高栏",
        vehicleLength: "9.6米",
        cargoName: "化肥",
        weightTons: 30,
        shipperPrice: 4000,
        contactPhone: "13800138000",
        assignedDriver: { phone: " 13911112222 ", plate: " 鲁Q12345 ", shipperPrice: 4200.5 },
      }),
    );
    expect(text.split("\n")).toEqual([
      "运输信息确认",
      "装货地址：临沂市兰山区工业大道1号",
      "卸货地址：青岛",
      "装货时间：明早 8 点",
      "车型：高栏",
      "车长：9.6米",
      "货物：化肥",
      "重量：30吨",
      "运费：¥4200.5",
      "车牌号：鲁Q12345",
      "驾驶员电话：13911112222",
      ...TERMS,
    ]);
    expect(text).not.toContain("13800138000");
  });

  it("leaves masked, missing and unpriced values empty", () => {
    const lines = transportConfirmationText(
      order({
        originAddress: "临沂市***路",
        weightTons: 12.25,
        shipperPrice: 0,
        driverPhone: "139****2222",
      }),
    ).split("\n");
    expect(lines.slice(1, 11)).toEqual([
      "装货地址：",
      "卸货地址：",
      "装货时间：",
      "车型：",
      "车长：",
      "货物：",
      "重量：12.3吨",
      "运费：",
      "车牌号：",
      "驾驶员电话：",
    ]);
  });

  // The text the card promises holds no shipper number, wherever the number was written.
  it.each<[string, object, string[]]>([
    [
      "a mobile inside the loading address, with its label",
      { originAddress: "临沂市工业大道1号，联系电话：138 0013 8000", contactPhone: "13800138000" },
      ["装货地址：临沂市工业大道1号"],
    ],
    [
      "another number inside the unloading address",
      { destAddress: "青岛港3号门 手机+86-13912345678 找老王", dest: "青岛" },
      ["卸货地址：青岛港3号门 找老王"],
    ],
    [
      "a landline in the loading time",
      { loadingTime: "明早8点 到了打0539-8123456" },
      ["装货时间：明早8点 到了打"],
    ],
    [
      "the shipper's number given as the driver's",
      { contactPhone: "13800138000", driverPhone: "138-0013-8000" },
      ["驾驶员电话："],
    ],
  ])("%s", (_name, json, lines) => {
    const text = transportConfirmationText(order(json));
    for (const line of lines) expect(text.split("\n")).toContain(line);
    expect(text).not.toMatch(/1[3-9]\d[- ]?\d{4}[- ]?\d{4}|0539/);
  });

  it("uses the order's price and driver phone without an assigned driver", () => {
    const text = transportConfirmationText(
      order({ shipperPrice: 3800, driverPhone: " 13911112222 " }),
    );
    expect(text).toContain("运费：¥3800\n");
    expect(text).toContain("驾驶员电话：13911112222\n");
  });
});
