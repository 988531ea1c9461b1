import { readFollowUps, readOrder, readOrderList } from "./orderRecord";

describe("order record", () => {
  it("reads loose JSON without failing and fills the documented defaults", () => {
    const order = readOrder({ id: "12", status: 5, weightTons: "abc", distanceKm: "300" });
    expect(order).toMatchObject({
      id: 12,
      status: "",
      statusLabel: "",
      orderNo: "",
      weightTons: undefined,
      distanceKm: 300,
      freightAmount: undefined,
      shipperHistory: undefined,
      assignedDriver: undefined,
      canAccept: false,
    });
  });

  it("drops elements without a positive id", () => {
    const list = readOrderList([{ id: 1 }, { id: 0 }, { id: -3 }, "x", null, [], { id: "7" }]);
    expect(list.map((order) => order.id)).toEqual([1, 7]);
    expect(readOrder({ id: "abc" })).toBeUndefined();
  });

  it("labels the status with its code when the label is empty", () => {
    expect(readOrder({ id: 1, status: "order_completed" })?.statusLabel).toBe("order_completed");
    expect(readOrder({ id: 1, status: "x", statusLabel: "已完成" })?.statusLabel).toBe("已完成");
  });

  it.each([
    [{ freightAmount: 6000, quotedAmount: 8000 }, 6000],
    [{ quotedAmount: 8000 }, 8000],
    [{ freightAmount: null, quotedAmount: "8000" }, 8000],
    [{ freightAmount: "", quotedAmount: 8000 }, undefined],
  ])("freight of %o is %s", (json, freight) => {
    expect(readOrder({ id: 1, ...json })?.freightAmount).toBe(freight);
  });

  it.each([
    [{ status: "order_pending_accept" }, true],
    [{ status: "order_pending_accept", canAccept: null }, true],
    [{ status: "order_pending_accept", deadlineExpired: true }, false],
    [{ status: "order_pending_accept", canAccept: false }, false],
    [{ status: "order_following" }, false],
    [{ status: "order_following", canAccept: "1" }, true],
  ])("canAccept of %o is %s", (json, canAccept) => {
    expect(readOrder({ id: 1, ...json })?.canAccept).toBe(canAccept);
  });

  it("keeps an assigned driver only when it carries a phone", () => {
    expect(readOrder({ id: 1, assignedDriver: { name: "老王" } })?.assignedDriver).toBeUndefined();
    expect(readOrder({ id: 1, assignedDriver: { phone: 139 } })?.assignedDriver).toBeUndefined();
    expect(
      readOrder({ id: 1, assignedDriver: { phone: "139", plate: "鲁A1", driverPrice: "3000" } })
        ?.assignedDriver,
    ).toEqual({
      phone: "139",
      name: "",
      plate: "鲁A1",
      tradeChannelLabel: "",
      onlinePlatformLabel: "",
      platformOrderNo: "",
      shipperPrice: undefined,
      driverPrice: 3000,
    });
  });

  it("reads follow-ups, dropping those without a positive id", () => {
    expect(
      readFollowUps([{ id: 2, content: "已报价", createdAt: "2026-03-04T10:00:00" }, { id: 0 }, 5]),
    ).toEqual([{ id: 2, content: "已报价", createdAt: "2026-03-04T10:00:00" }]);
    expect(readFollowUps(undefined)).toEqual([]);
  });
});

describe("shipper history", () => {
  const history = (json: unknown) => readOrder({ id: 1, shipperHistory: json })?.shipperHistory;

  it.each([undefined, {}, { samples: "1,2" }, { samples: [] }, { samples: ["abc", {}, true] }])(
    "%o gives none",
    (json) => {
      expect(history(json)).toBeUndefined();
    },
  );

  it("reads null and blank samples as 0, numeric texts as numbers, and drops the rest", () => {
    expect(history({ samples: [null, "", " 150 ", "x", 400, undefined], dealCount: 2 })).toEqual({
      samples: [0, 0, 150, 400],
      dealCount: 4,
      earnedMin: 0,
      earnedMax: 400,
      earnedAvg: 0,
      ownDeals: [],
    });
  });

  it("prefers the given bounds and keeps own deals that carry an amount", () => {
    const json = {
      samples: [100, 300],
      dealCount: 9,
      earnedMin: "80",
      earnedMax: "",
      earnedAvg: 210,
      ownDeals: [
        { orderNo: "A1", earned: "120", at: "2026-01-02" },
        { orderNo: "A2", earned: "" },
        { orderNo: "A3" },
        { orderNo: "A4", earned: 0 },
      ],
    };
    expect(history(json)).toMatchObject({
      dealCount: 9,
      earnedMin: 80,
      earnedMax: 300,
      earnedAvg: 210,
      ownDeals: [
        { orderNo: "A1", earned: 120, at: "2026-01-02" },
        { orderNo: "A4", earned: 0, at: "" },
      ],
    });
  });
});
