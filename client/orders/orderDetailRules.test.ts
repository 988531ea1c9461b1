import { ApiError } from "../core/apiError";
import {
  contactNumberPlan,
  contactRevealFailure,
  isCopyableNumber,
  numberCellText,
  revealedNumber,
  usablePhoneDigits,
} from "./contactNumber";
import { copyRows } from "./copyRows";
import { canSave, saveBody } from "./dialogs/saveToContacts";
import { assignmentError, assignmentForm, DETAILS_MISSING } from "./drivers/assignment";
import { readOrder, type Order } from "./orderRecord";
import { phoneInputDigits } from "./virtualNumber";

function order(json: object): Order {
  const read = readOrder({ id: 5, ...json });
  if (!read) throw new Error("not an order");
  return read;
}

describe("contact number", () => {
  it.each([
    [
      { phoneVisible: true, contactPhone: "13800138000" },
      { kind: "show", number: "13800138000" },
    ],
    [{ phoneVisible: true, contactPhone: "138****0000" }, { kind: "none" }],
    [{ phoneVisible: false, contactPhone: "13800138000" }, { kind: "none" }],
  ])("%o", (json, plan) => {
    expect(contactNumberPlan(order(json))).toEqual(plan);
  });

  it("reveals a masked visible number through its dial token with the best display name", () => {
    const masked = { phoneVisible: true, contactPhone: "138****0000", contactDialToken: "t1" };
    expect(contactNumberPlan(order({ ...masked, shipperName: "鲁运物流" }))).toEqual({
      kind: "reveal",
      request: {
        dialToken: "t1",
        purpose: "assign",
        party: "shipper",
        orderId: 5,
        displayName: "鲁运物流",
      },
    });
    const named = contactNumberPlan(order({ ...masked, contactName: "张三", shipperName: "x" }));
    expect(named).toMatchObject({ request: { displayName: "张三" } });
    expect(contactNumberPlan(order(masked))).toMatchObject({ request: { displayName: "货主" } });
  });

  // Each rule that reads digits out of a number: a masked one must not shrink into a shorter one.
  it.each<[string, (masked: string) => unknown, unknown]>([
    ["a reveal answer", (phone) => revealedNumber({ phone }), undefined],
    ["a driver's own number", (phone) => usablePhoneDigits(phone), undefined],
    [
      "the number sent to save a contact",
      (phone) => saveBody(1, "shipper", { name: "张三", phone, plate: "" }, "d").phone,
      "",
    ],
    ["the save button", (phone) => canSave(phone), false],
    ["the typed number", (phone) => phoneInputDigits(phone), "138****0000"],
    [
      "the assignment form",
      (phone) =>
        assignmentError(
          {
            ...assignmentForm(null),
            phone,
            name: "王师傅",
            shipperPrice: "5000",
            driverPrice: "4500",
          },
          [1, 1],
        ),
      DETAILS_MISSING,
    ],
  ])("a masked number is no number in %s", (_rule, read, expected) => {
    expect(read("138****0000")).toEqual(expected);
  });

  it("needs seven digits from a reveal", () => {
    expect(usablePhoneDigits("138-0013-8000")).toBe("13800138000");
    expect(usablePhoneDigits("123 456")).toBeUndefined();
  });

  it.each([
    [{ phone: "138-0013-8000" }, "13800138000"],
    [{ phone: "123456" }, undefined],
    [{ phone: 13800138000 }, undefined],
    [null, undefined],
  ])("reads the reveal answer %o as %s", (response, digits) => {
    expect(revealedNumber(response)).toBe(digits);
  });

  it.each([
    [{ contactPhone: "138****0000" }, new ApiError(403, "无权查看"), "138****0000", "无权查看"],
    [{}, new ApiError(0, ""), "号码加载失败", "货主号码加载失败"],
    [{}, "boom", "号码加载失败", "货主号码加载失败"],
  ])("falls back after a failed reveal of %o", (json, error, shown, notice) => {
    expect(contactRevealFailure(order(json), error)).toEqual({ shown, notice });
  });

  it("tells why the cell is empty and copies only real numbers", () => {
    expect(numberCellText("", order({ contactDialToken: "t" }))).toBe("号码加载中");
    expect(numberCellText("", order({}))).toBe("接单后显示");
    expect(isCopyableNumber("138****0000")).toBe(false);
    expect(isCopyableNumber("13800138000")).toBe(true);
  });
});

describe("copy rows", () => {
  const full = order({
    origin: "临沂",
    originAddress: "临沂市兰山区工业大道1号",
    dest: "青岛",
    destAddress: "青岛",
    cargoName: "化肥",
    weightTons: 30.5,
    vehicleType: "高栏",
    vehicleLength: "9.6米",
    distanceKm: 280.9,
    freightAmount: 4200.8,
    depositText: " ",
    loadingTime: "明早",
    remark: "到了打 13800138000",
  });

  it("lists the filled rows in order, dropping blank ones and unchanged places", () => {
    expect(copyRows(full, "").map((row) => `${row.label}：${row.value}`)).toEqual([
      "发货地：临沂",
      "发货地址：临沂市兰山区工业大道1号",
      "收货地址：青岛",
      "货物：化肥",
      "吨位：30.5吨",
      "车型：高栏 · 9.6米",
      "里程：280公里",
      "运费：¥4200",
      "装货时间：明早",
      "备注：到了打 13800138000",
    ]);
  });

  it("never offers the shown contact number for copying", () => {
    const rows = copyRows(full, " 13800138000 ");
    expect(rows.filter((row) => !row.copyable).map((row) => row.label)).toEqual(["备注"]);
    expect(copyRows(full, "138000").every((row) => row.copyable)).toBe(true);
  });

  it("bolds the loading time and shows nothing for an empty order", () => {
    expect(
      copyRows(full, "")
        .filter((row) => row.bold)
        .map((row) => row.label),
    ).toEqual(["装货时间"]);
    expect(copyRows(order({}), "")).toEqual([]);
  });
});
