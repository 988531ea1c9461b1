import { canShowClaim, readLeads } from "./lead";
import {
  channelAfterLoad,
  channelsToShow,
  isOldShipperChannel,
  oldShipperChannelOf,
  readLeadChannels,
} from "./leadChannel";
import { emptyLeadListText, readLeadCounts, reclaimScopeTabs, scopeTabs } from "./leadScope";
import {
  leadsCacheKey,
  leadsQuery,
  phoneBoxDigits,
  searchFromBox,
  shouldRetryEmptyList,
} from "./leadSearch";
import { readLeadsAnswer } from "./leadsAnswer";
import { DEFAULT_LEAD_START, dueLeadStart, leadToSelect, returningLeadsStart } from "./leadStart";
import { claimLeadLine, leadRoute, leadRowDetail, leadTag } from "./leadTexts";

describe("lead record", () => {
  it("reads tolerantly and drops elements without a positive id", () => {
    const [lead, ...rest] = readLeads([
      {
        id: "12",
        contactName: "王",
        weightTons: "",
        freightAmount: "3800",
        canClaim: 1,
        deadlineExpired: "true",
        dealCount: "x",
        reclaimAt: "2024-05-01 08:00:00",
        reclaimKind: "pool",
      },
      { id: 0 },
      { id: -3 },
      "row",
      null,
    ]);
    expect(rest).toEqual([]);
    expect(lead).toMatchObject({
      id: 12,
      contactName: "王",
      weightTons: undefined,
      freightAmount: 3800,
      canClaim: true,
      deadlineExpired: true,
      dealCount: 0,
      origin: "",
      reclaimKind: "pool",
    });
    expect(canShowClaim(lead)).toBe(false);
  });

  it.each([
    [{ canClaim: true, deadlineExpired: false }, true],
    [{ canClaim: true, deadlineExpired: true }, false],
    [{ canClaim: false, deadlineExpired: false }, false],
  ])("claim button for %j: %s", (lead, shown) => {
    expect(canShowClaim(lead)).toBe(shown);
  });
});

describe("lead channels", () => {
  it("drops channels without a key and labels them by key when unlabelled", () => {
    const received = readLeadChannels([
      { key: "a", label: "老货主A" },
      { key: "b" },
      { label: "无键" },
    ]);
    expect(received).toEqual([
      { key: "a", label: "老货主A" },
      { key: "b", label: "b" },
    ]);
    expect(channelsToShow(received)).toBe(received);
    expect(channelsToShow(readLeadChannels(undefined))).toEqual([
      { key: "a1", label: "A1渠道线索" },
    ]);
  });

  it.each([
    ["a", [{ key: "a1" }, { key: "b" }], "a1"],
    ["b", [{ key: "a1" }, { key: "b" }], "b"],
    ["a", [], "a"],
  ])("after a load, channel %j with %j received becomes %j", (current, received, next) => {
    expect(channelAfterLoad(current, readLeadChannels(received))).toBe(next);
  });

  it("reads the list answer: missing items are an empty list, missing counts 0", () => {
    expect(
      readLeadsAnswer({ channels: [{ key: "b", label: "老货主B" }], counts: { open: 2 } }),
    ).toEqual({
      channels: [{ key: "b", label: "老货主B" }],
      leads: [],
      counts: { open: 2, followed: 0, holding: 0, returning: 0 },
    });
    expect(readLeadsAnswer({ items: [{ id: 3 }, { id: 0 }] }).leads.map((lead) => lead.id)).toEqual(
      [3],
    );
  });

  it.each([
    ["a", true, "a"],
    ["c", true, "c"],
    ["e", true, "e"],
    ["a1", false, "a"],
    ["f", false, "a"],
    ["", false, "a"],
  ])("channel %j: old-shipper %s, jumps to %j", (key, old, jump) => {
    expect(isOldShipperChannel(key)).toBe(old);
    expect(oldShipperChannelOf(key)).toBe(jump);
  });
});

describe("lead scopes", () => {
  const counts = readLeadCounts({ open: 4, followed: "2", holding: 1 });

  it("reads missing counts as 0", () => {
    expect(counts).toEqual({ open: 4, followed: 2, holding: 1, returning: 0 });
  });

  it("sums holding and returning under 即将回收 and opens holding first", () => {
    expect(scopeTabs(counts, "open")).toEqual([
      { label: "待跟进 4", scope: "open", highlighted: true },
      { label: "已反馈 2", scope: "followed", highlighted: false },
      { label: "即将回收 1", scope: "holding", highlighted: false },
    ]);
    expect(reclaimScopeTabs(counts, "open")).toEqual([]);
  });

  it("keeps the chosen reclaim scope and offers the second row", () => {
    expect(scopeTabs(counts, "returning")[2]).toEqual({
      label: "即将回收 1",
      scope: "returning",
      highlighted: true,
    });
    expect(reclaimScopeTabs(counts, "returning")).toEqual([
      { label: "未反馈 1", scope: "holding", highlighted: false },
      { label: "已反馈 0", scope: "returning", highlighted: true },
    ]);
  });

  it.each([
    [true, "", "open", "加载中…"],
    [false, "1380", "holding", "没有这个手机号"],
    [false, "", "holding", "没有即将收回的未反馈货主"],
    [false, "", "returning", "这 5 天内没有即将回收的已反馈货主"],
    [false, "", "followed", "这个渠道暂时没有线索"],
  ] as const)("empty list (loading %s, phone %j, %s): %j", (loading, phone, scope, text) => {
    expect(emptyLeadListText(loading, phone, scope)).toBe(text);
  });
});

describe("phone search and query", () => {
  it.each([
    ["13a8", "138"],
    ["138-0013-8000-99", "13800138000"],
    ["", ""],
  ])("the phone box keeps %j as %j", (typed, kept) => {
    expect(phoneBoxDigits(typed)).toBe(kept);
  });

  it.each([
    ["138", { error: "至少输入 4 位数字" }],
    ["1380", { searchPhone: "1380" }],
    ["", { searchPhone: "" }],
  ])("searching %j gives %j", (typed, outcome) => {
    expect(searchFromBox(typed)).toEqual(outcome);
  });

  it.each([
    ["a1", "open", "", { channel: "a1" }],
    ["b", "returning", "", { channel: "b", scope: "returning" }],
    ["a", "open", "13800138000", { channel: "a", scope: "open", phone: "13800138000" }],
    ["a1", "followed", "1380", { channel: "a1", phone: "1380" }],
  ] as const)("queries %s/%s/%j as %j", (channel, scope, phone, query) => {
    expect(leadsQuery(channel, scope, phone)).toEqual(query);
  });

  it("keys the cache by channel, scope and phone, also on claim channels", () => {
    expect(leadsCacheKey("a1", "open", "")).toBe("a1|open|");
    expect(leadsCacheKey("a1", "followed", "")).not.toBe(leadsCacheKey("a1", "open", ""));
  });

  it.each([
    ["b", "open", "", 0, true],
    ["b", "followed", "", 0, false],
    ["b", "open", "1380", 0, false],
    ["a1", "open", "", 0, false],
    ["a", "open", "", 2, false],
  ] as const)("retries %s/%s/%j with %i leads: %s", (channel, scope, phone, count, retry) => {
    expect(shouldRetryEmptyList(channel, scope, phone, count)).toBe(retry);
  });
});

describe("lead start", () => {
  it("prefers the focus over the lead when selecting", () => {
    expect(leadToSelect(DEFAULT_LEAD_START)).toBeNull();
    expect(leadToSelect({ ...DEFAULT_LEAD_START, leadId: 3, focusId: 9 })).toBe(9);
    expect(leadToSelect({ ...DEFAULT_LEAD_START, leadId: 3 })).toBe(3);
  });

  it("opens returning leads on b to e as named, else on a", () => {
    expect(returningLeadsStart("d")).toEqual({
      channel: "d",
      scope: "returning",
      leadId: null,
      focusId: null,
    });
    expect(returningLeadsStart("a1").channel).toBe("a");
  });

  it("opens a due lead among the fed-back leads of channel a", () => {
    expect(dueLeadStart(6)).toEqual({ channel: "a", scope: "followed", leadId: 6, focusId: null });
  });
});

describe("lead row and pane lines", () => {
  const base = readLeads([{ id: 1 }])[0];

  it.each([
    [
      { cargoName: "石材", vehicleLength: "9.6米", dealCount: 3, result: "booked" },
      "石材 9.6米 · 成交 3 · 约了下次发货",
    ],
    [
      { cargoName: "石材", vehicleLength: "9.6米", dealCount: 0, result: "later" },
      "石材 9.6米  · later",
    ],
    [{ cargoName: "钢卷", vehicleLength: "13米", dealCount: 0, result: "" }, "钢卷 13米 "],
  ])("row detail of %j", (fields, line) => {
    expect(leadRowDetail({ ...base, ...fields })).toBe(line);
  });

  it("writes tag, route and the claim line", () => {
    expect(leadTag({ statusLabel: "", channelLabel: "老货主A" })).toBe("老货主A");
    expect(leadTag({ statusLabel: "待认领", channelLabel: "老货主A" })).toBe("待认领");
    expect(leadRoute({ origin: "", dest: "石家庄" })).toBe("— → 石家庄");
    expect(claimLeadLine({ contactPhone: "", freightAmount: undefined })).toBe("号码未公开 · —");
    expect(claimLeadLine({ contactPhone: "138****8000", freightAmount: 3800 })).toBe(
      "138****8000 · ¥3,800",
    );
  });
});
