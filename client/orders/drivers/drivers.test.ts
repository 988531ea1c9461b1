import { setClockForTests } from "../../core/clock";
import { groupDrivers, serviceFeeLine, driverFactsLine } from "./driverCard";
import {
  displayedNumber,
  driverKey,
  readDriverRecommendations,
  readDriverSearch,
  type DriverRecommendation,
} from "./driverRecords";
import { driverRevealPlan, revealedDigits } from "./driverReveal";
import { driversCsv, driversCsvFileName } from "./driversCsv";
import { forgetRevealedNumbersForTests, rememberNumber, seedShownNumbers } from "./revealedNumbers";

afterEach(() => {
  setClockForTests(null);
  forgetRevealedNumbersForTests();
});

function driver(fields: Partial<DriverRecommendation>): DriverRecommendation {
  return {
    phone: "139****2222",
    name: "老王",
    plate: "鲁Q12345",
    dialToken: "",
    vehicleLength: "9.6米",
    route: "",
    reasons: "",
    priorDealCount: 0,
    feeMin: undefined,
    feeMax: undefined,
    ...fields,
  };
}

describe("recommendations", () => {
  it("reads drivers with a text phone and joins trip and reasons", () => {
    const drivers = readDriverRecommendations({
      items: [
        { phone: 13911112222, name: "数字号码" },
        { name: "无号码" },
        "x",
        {
          phone: "139****2222",
          latestOrigin: "临沂",
          latestDest: "青岛",
          matchReasons: ["同路线", "", 7, "车长对", "常跑", "老司机", "有空"],
          priorDealCount: "2",
          feeMin: "50",
        },
        { phone: "13800001111", latestDest: "上海", matchReasons: "同路线" },
      ],
    });
    expect(drivers.map((d) => [d.phone, d.route, d.reasons, d.priorDealCount, d.feeMin])).toEqual([
      ["139****2222", "临沂 → 青岛", "同路线 · 车长对 · 常跑", 2, 50],
      ["13800001111", "上海", "", 0, undefined],
    ]);
    expect(readDriverRecommendations({})).toEqual([]);
  });

  it("reads search results whose phone converts to text", () => {
    expect(
      readDriverSearch({
        items: [{ phone: 13911112222, name: null }, { phone: "" }, { phone: true }],
      }),
    ).toEqual([{ phone: "13911112222", name: "", plate: "", dialToken: "" }]);
  });

  it("keys a driver by dial token, else by phone, and shows revealed numbers first", () => {
    expect(driverKey(driver({ dialToken: "t1" }))).toBe("t1");
    expect(driverKey(driver({}))).toBe("139****2222");
    rememberNumber("t1", "13911112222");
    const drivers = [driver({ dialToken: "t1" }), driver({ dialToken: "t2" })];
    const shown = seedShownNumbers(drivers);
    expect(drivers.map((d) => displayedNumber(d, shown))).toEqual(["13911112222", "139****2222"]);
  });

  it("reveals by token, or takes a driver's own digits, and needs seven of them", () => {
    expect(driverRevealPlan(driver({ phone: "139-1111-2222" }), 5, "老王")).toEqual({
      kind: "digits",
      digits: "13911112222",
    });
    expect(driverRevealPlan(driver({ phone: "139****" }), 5, "")).toEqual({
      kind: "fail",
      error: "没有可联系的号码",
    });
    expect(driverRevealPlan(driver({ dialToken: "t9" }), 5, "司机")).toEqual({
      kind: "reveal",
      request: {
        dialToken: "t9",
        purpose: "assign",
        party: "driver",
        orderId: 5,
        displayName: "司机",
      },
    });
    expect(revealedDigits("12345")).toEqual({ error: "没有可联系的号码" });
  });

  it("groups drivers who worked for the shipper and words their card", () => {
    const known = driver({ priorDealCount: 3, feeMin: 50, feeMax: 80 });
    expect(groupDrivers([driver({}), known])).toEqual({ known: [known], others: [driver({})] });
    expect(serviceFeeLine(known)).toBe("和他合作的服务费 ¥50 – ¥80");
    expect(serviceFeeLine({ ...known, feeMax: 50 })).toBe("和他合作的服务费 ¥50");
    expect(serviceFeeLine({ ...known, feeMax: undefined })).toBeUndefined();
    expect(driverFactsLine(driver({ plate: "", vehicleLength: "" }))).toBe("路线未知");
    expect(driverFactsLine(driver({ route: "临沂 → 青岛" }))).toBe(
      "鲁Q12345 · 9.6米 · 临沂 → 青岛",
    );
  });
});

describe("CSV export", () => {
  it("writes a BOM, the header and one quoted-as-needed row per driver, LF only", () => {
    const drivers = [
      driver({ name: "王, 大", dialToken: "t1", reasons: '说"有空"', priorDealCount: 2 }),
      driver({
        name: "李四",
        vehicleLength: "13米",
        route: "临沂 → 青岛",
        reasons: "跑过\r\n两次",
      }),
    ];
    const csv = driversCsv(drivers, new Map([["t1", "13911112222"]]));
    expect(csv).toBe(
      "\uFEFF姓名,电话,车牌,车型车长,常跑,合作单数,说明\n" +
        '"王, 大",13911112222,鲁Q12345,9.6米,,2,"说""有空"""\n' +
        '李四,139****2222,鲁Q12345,13米,临沂 → 青岛,0,"跑过\r\n两次"',
    );
  });

  it("names the file after the order and the Shanghai time", () => {
    // 23:30 on 31 Dec in Shanghai; still the afternoon before on the test machine's clock.
    setClockForTests(() => Date.parse("2026-12-31T23:30:05+08:00"));
    expect(driversCsvFileName({ orderNo: 'A/1:2*3?"<>|\\', id: 9 })).toBe(
      "推荐司机_A_1_2_3_______20261231233005.csv",
    );
    expect(driversCsvFileName({ orderNo: "", id: 9 })).toBe("推荐司机_9_20261231233005.csv");
  });
});
