import {
  bookedShipmentEvent,
  dealFiguresLine,
  feedbackNotice,
  dealSummaryLine,
  feedbackBody,
  feedbackNote,
  feedbackSubmitLabel,
  showsFeedbackForm,
  visiblePhoneDigits,
  withheldPhoneLine,
} from "./cardTexts";
import { dealChart, dealChartScale } from "./dealChart";
import { FEEDBACK_RESULTS, feedbackResultText } from "./feedbackResult";
import { readOldShipperCard, type CardDeal, type OldShipperCard } from "./oldShipperCard";

function card(fields: Record<string, unknown>): OldShipperCard {
  return readOldShipperCard({ card: fields })!;
}

function deal(at: string, dealPrice?: number, profit?: number): CardDeal {
  return { origin: "", dest: "", cargo: "", vehicle: "", at, dealPrice, profit };
}

describe("feedback results", () => {
  it("offers the five results in order and shows unknown keys unchanged", () => {
    expect(FEEDBACK_RESULTS.map((r) => r.text)).toEqual([
      "约了下次发货",
      "这阵不发",
      "这票有货要做",
      "打不通",
      "空号或不是货主",
    ]);
    expect(feedbackResultText("no_answer")).toBe("打不通");
    expect(feedbackResultText("callback")).toBe("callback");
  });
});

describe("old-shipper card", () => {
  it("reads the card with its deals, routes and feedback", () => {
    expect(
      readOldShipperCard({
        card: {
          name: "临沂王总",
          contactPhone: "138 0013 8000",
          phoneVisible: true,
          dealHidden: 1,
          dealCount: "3",
          feedback: { resultLabel: "这阵不发" },
          deals: [
            {
              origin: "临沂",
              dest: "石家庄",
              at: "2024-04-03T10:00:00",
              dealPrice: "8000",
              profit: null,
            },
          ],
          routes: [{ origin: "临沂", dest: "石家庄", count: 5 }, "bad"],
        },
      }),
    ).toEqual({
      name: "临沂王总",
      contactPhone: "138 0013 8000",
      phoneVisible: true,
      dealHidden: false,
      dealCount: 3,
      lastDealAt: "",
      reclaimAt: "",
      reclaimKind: "",
      feedback: { resultLabel: "这阵不发", note: "" },
      deals: [
        {
          origin: "临沂",
          dest: "石家庄",
          cargo: "",
          vehicle: "",
          at: "2024-04-03T10:00:00",
          dealPrice: 8000,
          profit: undefined,
        },
      ],
      routes: [{ origin: "临沂", dest: "石家庄", count: 5 }],
    });
  });

  it.each([
    [{ contactName: "甲", name: "乙" }, "甲"],
    [{ name: "乙" }, "乙"],
    [{}, "货主"],
  ])("names %j as %j", (fields, name) => {
    expect(card(fields).name).toBe(name);
  });

  it("has no card when the answer lacks one", () => {
    expect(readOldShipperCard({})).toBeUndefined();
  });

  it.each([
    [{ phoneVisible: true, contactPhone: "138-0013-8000" }, "13800138000", true],
    [{ phoneVisible: true, contactPhone: "138001" }, null, false],
    [{ phoneVisible: "true", contactPhone: "13800138000" }, null, false],
    [
      { phoneVisible: false, contactPhone: "138****8000", feedback: { resultLabel: "打不通" } },
      null,
      true,
    ],
  ])("number of %j: %j, form shown %s", (fields, digits, form) => {
    const c = card(fields);
    expect(visiblePhoneDigits(c)).toBe(digits);
    expect(showsFeedbackForm(c)).toBe(form);
  });

  it("writes the withheld number, the deal line and the feedback note", () => {
    expect(withheldPhoneLine(card({ contactPhone: "138001" }))).toBe(
      "138001 · 请先跟进上一条未反馈线索",
    );
    expect(withheldPhoneLine(card({}))).toBe("**** · 请先跟进上一条未反馈线索");
    expect(dealSummaryLine(card({ dealHidden: true, dealCount: 4 }))).toBe("该客户设置保密");
    expect(dealSummaryLine(card({ dealCount: 4, lastDealAt: "2024-04-03" }))).toBe(
      "成交 4 次 · 最近 2024-04-03",
    );
    const fedBack = card({ feedback: { resultLabel: "这阵不发", note: "五月再问" } });
    expect(feedbackNote(fedBack)).toBe("这阵不发 五月再问。再跟进一次会重新计算 15 天。");
    expect(feedbackNote(card({}))).toBeNull();
    expect(feedbackSubmitLabel(fedBack)).toBe("再次跟进");
    expect(feedbackSubmitLabel(card({}))).toBe("保存反馈");
  });

  it.each([
    [
      "booked",
      "2024-05-03T09:30",
      " 备注 ",
      { body: { result: "booked", nextContactOn: "2024-05-03 09:30", note: " 备注 " } },
    ],
    ["booked", "", "", { error: "约了下次发货时要填写日期和时间" }],
    ["idle", "2024-05-03T09:30", "", { body: { result: "idle", nextContactOn: "", note: "" } }],
  ] as const)("feedback %s with %j", (result, input, note, outcome) => {
    expect(feedbackBody(result, input, note)).toEqual(outcome);
  });
});

describe("booked shipment", () => {
  it.each([
    ["  带回单  ", { title: "约定发货 · 王", at: "2024-05-03 09:30", description: "带回单" }],
    ["   ", { title: "约定发货 · 王", at: "2024-05-03 09:30" }],
  ])("describes the calendar event with the note %j", (note, event) => {
    expect(bookedShipmentEvent(card({ name: "王" }), "2024-05-03 09:30", note)).toEqual(event);
  });

  it.each([
    [true, "已提交，到点前 30 分钟本机提醒；日历文件已下载"],
    [false, "已提交。请允许通知后，到点前才会本机提醒"],
  ])("tells the user (notifications allowed: %s)", (allowed, notice) => {
    expect(feedbackNotice(allowed)).toBe(notice);
  });
});

describe("deal chart", () => {
  it("gives 112 and 7 units for a deal of 8000 with a profit of 500", () => {
    const [group] = dealChart([deal("2024-04-03T10:00:00", 8000, 500)])!;
    expect(group.priceHeight).toBe(112);
    expect(group.profitHeight).toBe(7);
    expect(group.label).toBe("04-03");
    expect(group.tooltip).toBe("2024-04-03 10:00 · 成交价 ¥8,000 · 盈利 ¥500");
  });

  it("runs oldest first and gives zero, negative and absent values a 2-unit stub", () => {
    const groups = dealChart([
      deal("2024-04-05 09:00", 4000, -200),
      deal("2024-03-28 09:00", undefined, 0),
    ])!;
    expect(groups.map((g) => [g.label, g.priceHeight, g.profitHeight])).toEqual([
      ["03-28", 2, 2],
      ["04-05", 112, 2],
    ]);
    expect(groups[0].tooltip).toBe("2024-03-28 09:00 · 成交价 — · 盈利 ¥0");
  });

  it.each([
    ["no deals", []],
    ["all zero", [deal("2024-04-03", 0, 0), deal("2024-04-02")]],
    ["only losses", [deal("2024-04-03", 0, -500)]],
  ])("shows 暂无金额 for %s", (_case, deals) => {
    expect(dealChart(deals)).toBeNull();
    expect(dealChartScale(deals)).toBe(0);
  });

  it("formats a deal's figures", () => {
    expect(dealFiguresLine(deal("2024-04-03T10:00:00.000Z", 12345.678, 500))).toBe(
      "2024-04-03 10:00 · 成交价 ¥12,345.68 · 盈利 ¥500",
    );
  });
});
