import { setClockForTests } from "../core/clock";
import {
  CALL_OPTIONS,
  CORRECTION_REASONS,
  callHeading,
  nextContactAt,
  startingReason,
} from "./callResult";
import {
  approveBody,
  readReviews,
  rejectBody,
  reviewKindLabel,
  reviewPairs,
  reviewPartyLine,
  reviewTitle,
} from "./review";
import { isVirtualNumber, phoneInputDigits } from "./virtualNumber";

afterEach(() => setClockForTests(null));

describe("reviews", () => {
  const [correction, deal] = readReviews({
    items: [
      {
        id: 3,
        summary: "",
        invalidReasonLabel: "空号",
        statusUpdatedAt: "2026-03-05T14:07:09.123Z",
      },
      { id: "4", reviewType: "deal", orderNo: "D-4", employeeName: "张三" },
      { id: 0, reviewType: "deal" },
      null,
    ],
  });

  it("treats a review without a type as a correction and drops ones without an id", () => {
    expect(readReviews({ items: [{ id: 3 }, { id: 0 }, "x"] })).toHaveLength(1);
    expect(correction.reviewType).toBe("invalid_source");
    expect(reviewKindLabel(correction)).toBe("纠错审批");
    expect(approveBody(correction)).toEqual({ type: "invalid_source" });
    expect(reviewKindLabel(deal)).toBe("成交审批");
    expect(readReviews({})).toEqual([]);
  });

  it("titles and describes a review", () => {
    expect(reviewTitle(correction)).toBe("审批 #3");
    expect(reviewTitle(deal)).toBe("D-4");
    expect(reviewPartyLine({ employeeName: "", shipperName: "鲁运" })).toBe("鲁运");
    expect(reviewPartyLine({ employeeName: "小王", shipperName: "鲁运" })).toBe("小王 · 鲁运");
    expect(reviewPairs(correction)).toEqual([
      ["员工", "—"],
      ["货主", "—"],
      ["状态", "—"],
      ["说明", "空号"],
      ["补充", "—"],
      ["时间", "2026-03-05 14:07"],
    ]);
  });

  it("needs a non-blank reason to reject", () => {
    expect(rejectBody(deal, "  ")).toBeUndefined();
    expect(rejectBody(deal, " 凭证看不清 ")).toEqual({ type: "deal", reason: " 凭证看不清 " });
  });
});

describe("call results", () => {
  it.each([
    // Shanghai moment, next contact, sent text
    ["2026-03-04T22:30:00+08:00", { hours: 2 }, "2026-03-05 00:30:00"],
    ["2026-12-31T23:00:00+08:00", { hours: 4 }, "2027-01-01 03:00:00"],
    ["2026-03-04T00:30:00+08:00", "tomorrow", "2026-03-05 09:00:00"],
    ["2026-03-04T23:59:00+08:00", "tomorrow", "2026-03-05 09:00:00"],
  ] as const)("at %s, %o is %s", (moment, next, text) => {
    setClockForTests(() => Date.parse(moment));
    expect(nextContactAt(next)).toBe(text);
  });

  it("offers the options of each mode in order", () => {
    expect(CALL_OPTIONS.menu.map((o) => o.label)).toEqual([
      "已报价，待回复",
      "约定再联系",
      "去找车",
      "空号 / 打不通 / 信息部",
    ]);
    expect(CALL_OPTIONS.menu[0].outcome).toEqual({
      kind: "save",
      followUp: "已报价，待货主回复",
      next: { hours: 2 },
      doneLabel: "已记下报价，2小时后再联系",
    });
    expect(CALL_OPTIONS.invalid.map((o) => o.outcome)).toEqual(
      ["phone_unreachable", "empty_number", "from_info_dept"].map((reason) => ({
        kind: "invalid",
        reason,
      })),
    );
    expect(CORRECTION_REASONS.map((r) => r.code)).toEqual([
      "phone_unreachable",
      "empty_number",
      "wrong_info",
      "shipper_found_truck",
      "from_info_dept",
      "other",
    ]);
    expect(callHeading({ contactName: "", shipperName: "" })).toBe("货主");
  });
});

describe("virtual numbers", () => {
  it.each([
    ["4008001234", true],
    ["800-123-4567", true],
    ["010123456789", true],
    ["17012345678", true],
    ["162 1234 5678", true],
    ["13812345678", false],
    ["0211234567", false],
    ["400123", false],
    ["", false],
  ])("%s virtual: %s", (phone, virtual) => {
    expect(isVirtualNumber(phone)).toBe(virtual);
  });

  it("keeps at most 16 digits of what is typed", () => {
    expect(phoneInputDigits("138-0013 8000")).toBe("13800138000");
    expect(phoneInputDigits("12345678901234567890")).toBe("1234567890123456");
  });
});

describe("correction reason at start", () => {
  // A code the select does not list would be sent while the select shows another reason.
  it.each([
    ["empty_number", "empty_number"],
    ["from_info_dept", "from_info_dept"],
    ["", "phone_unreachable"],
    ["no_longer_listed", "phone_unreachable"],
  ])("%j starts at %j", (initial, shown) => {
    expect(startingReason(initial)).toBe(shown);
  });
});
