import { readOrder, type Order } from "../orderRecord";
import { draftWarning, saveBody, saveParties, savedNotice, submitLabel } from "./saveToContacts";

function order(json: object): Order {
  const read = readOrder({ id: 3, ...json });
  if (!read) throw new Error("not an order");
  return read;
}

describe("save to contacts", () => {
  it.each([
    [{ contactDialToken: "t" }, ["shipper"]],
    [{ assignedDriver: { phone: "13900139000" } }, ["driver"]],
    [{ driverPhone: "13900139000", contactDialToken: "t" }, ["shipper", "driver"]],
    [{ assignedDriver: { name: "无号码" } }, []],
  ])("%o offers %j", (json, parties) => {
    expect(saveParties(order(json))).toEqual(parties);
  });

  it.each([
    ["17012345678", false, "仍要保存", "可能是虚拟号，过期后打不通，建议改成真号再存"],
    ["13812345678", false, "存入通讯录", "预览提示"],
    ["13812345678", true, "保存中…", "预览提示"],
  ])("phone %s (saving %s) reads %s", (phone, saving, label, warning) => {
    expect(submitLabel(saving, phone)).toBe(label);
    expect(draftWarning({ phone, hint: "预览提示" })).toBe(warning);
  });

  it("never sends a shipper's plate and keeps only digits", () => {
    const draft = { name: " 王 ", phone: "138-1234-5678", plate: " 鲁A1 " };
    expect(saveBody(3, "shipper", draft, "dev")).toEqual({
      orderId: 3,
      party: "shipper",
      name: "王",
      phone: "13812345678",
      plate: "",
      deviceId: "dev",
    });
    expect(saveBody(3, "driver", draft, "dev").plate).toBe("鲁A1");
  });

  it("shows the backend's message or its own", () => {
    expect(savedNotice({ message: "已更新联系人" })).toBe("已更新联系人");
    expect(savedNotice({})).toBe("已存入通讯录");
  });
});
