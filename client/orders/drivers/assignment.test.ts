// @vitest-environment node
import {
  IMAGE_KINDS,
  assignmentBody,
  assignmentError,
  assignmentForm,
  imageKindLabel,
  keptFiles,
  uploadPlan,
  type AssignmentForm,
} from "./assignment";

const FORM: AssignmentForm = {
  ...assignmentForm({ phone: "139-0000-0001", name: " 马国栋 ", plate: " 鲁Q1 " }),
  shipperPrice: "3000",
  driverPrice: "2600",
};

const kind = (key: string) => IMAGE_KINDS.find((k) => k.key === key)!;

describe("assignment form", () => {
  it.each<[Partial<AssignmentForm>, [unknown, unknown], string | undefined]>([
    [{}, ["v", "d"], undefined],
    [{ shipperPrice: " 12.5 " }, ["v", "d"], undefined],
    [{ shipperPrice: "0" }, ["v", "d"], "电话、姓名、货主价、司机价要填全"],
    [{ driverPrice: "abc" }, ["v", "d"], "电话、姓名、货主价、司机价要填全"],
    [{ driverPrice: " " }, ["v", "d"], "电话、姓名、货主价、司机价要填全"],
    [{ phone: "139-000" }, ["v", "d"], "电话、姓名、货主价、司机价要填全"],
    [{ name: "  " }, ["v", "d"], "电话、姓名、货主价、司机价要填全"],
    [{}, ["v", null], "行驶证和驾驶证都要上传"],
    [{ name: "" }, [null, null], "电话、姓名、货主价、司机价要填全"],
  ])("%o with licences %o: %s", (change, licences, error) => {
    expect(assignmentError({ ...FORM, ...change }, licences)).toBe(error);
  });

  it("keeps only the first files a kind takes and labels the many-file kinds", () => {
    expect(keptFiles(kind("portrait"), [1, 2, 3, 4, 5, 6, 7])).toEqual([1, 2, 3, 4, 5, 6]);
    expect(keptFiles(kind("id_card_front"), ["a", "b"])).toEqual(["a"]);
    expect(IMAGE_KINDS.map(imageKindLabel)).toEqual([
      "身份证正面",
      "身份证反面",
      "司机人像（最多 6 张）",
      "货源图片（最多 6 张）",
      "道路运输证",
      "从业资格证",
    ]);
  });

  it("uploads the licences first, then the images in kind order", () => {
    const plan = uploadPlan("V", "D", { cargo: ["c1", "c2"], id_card_front: ["f1", "f2"] });
    expect(plan.map((p) => [p.purpose, p.file])).toEqual([
      ["vehicle_license", "V"],
      ["driver_license", "D"],
      ["id_card_front", "f1"],
      ["cargo", "c1"],
      ["cargo", "c2"],
    ]);
  });

  it("sends digits, trimmed texts, numbers and the keys by kind", () => {
    const body = assignmentBody({ ...FORM, shipperPrice: " 12.5 " }, [
      { purpose: "vehicle_license", key: "k/v" },
      { purpose: "driver_license", key: "k/d" },
      { purpose: "id_card_front", key: "k/f" },
      { purpose: "cargo", key: "k/c1" },
      { purpose: "cargo", key: "k/c2" },
    ]);
    expect(body).toEqual({
      phone: "13900000001",
      name: "马国栋",
      plate: "鲁Q1",
      vehicleLicenseUrl: "k/v",
      driverLicenseUrl: "k/d",
      extraImages: { id_card_front: "k/f", cargo: ["k/c1", "k/c2"] },
      source: "manual",
      tradeChannel: "offline",
      onlinePlatform: "",
      onlinePlatformOther: "",
      platformOrderNo: "",
      shipperPrice: 12.5,
      driverPrice: 2600,
    });
  });

  it.each<[Partial<AssignmentForm>, object]>([
    [{ onlinePlatform: "huolala" }, { onlinePlatform: "", onlinePlatformOther: "" }],
    [
      { tradeChannel: "online_third", onlinePlatform: "huolala", onlinePlatformOther: "x" },
      { onlinePlatform: "huolala", onlinePlatformOther: "" },
    ],
    [
      { tradeChannel: "online_third", onlinePlatform: "other", onlinePlatformOther: " 快狗 " },
      { onlinePlatform: "other", onlinePlatformOther: "快狗" },
    ],
  ])("channel and platform of %o", (change, expected) => {
    expect(assignmentBody({ ...FORM, ...change }, [])).toMatchObject({
      ...expected,
      extraImages: {},
    });
  });
});
