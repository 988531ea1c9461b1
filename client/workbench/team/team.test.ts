import { demandLine, demandRoute, readDispatchPool } from "./dispatchDemand";
import { readSubordinates } from "./subordinate";
import { canReject, deviceLockText, readTeam, reviewExplanation, reviewTabLabel } from "./team";

describe("dispatch pool", () => {
  it.each([
    ["at the top", { items: [{ id: 1 }] }],
    ["inside data", { data: { items: [{ id: 1 }] }, items: [{ id: 9 }] }],
  ])("reads the items %s", (_case, answer) => {
    expect(readDispatchPool(answer).map((d) => d.id)).toEqual([1]);
  });

  it.each([
    [null, undefined],
    [undefined, undefined],
    ["abc", 0],
    ["3800", 3800],
    [4200, 4200],
  ])("reads freightAmount %j as %j", (freightAmount, amount) => {
    const [demand] = readDispatchPool({ items: [{ id: 1, freightAmount }] });
    expect(demand.freightAmount).toBe(amount);
  });

  it("drops demands without a positive id and writes the rows", () => {
    const demands = readDispatchPool({
      items: [{ id: 0 }, { id: 2, demandNo: "XQ2", shipperName: "王", origin: "临沂" }],
    });
    expect(demands).toHaveLength(1);
    expect(demandRoute(demands[0])).toBe("临沂 → —");
    expect(demandLine(demands[0])).toBe("XQ2 · 王");
  });
});

describe("subordinates", () => {
  it.each([
    ["items", { items: [{ id: 1, displayName: "甲" }] }],
    ["data as a list", { data: [{ id: 1, displayName: "甲" }] }],
    ["data.items", { data: { items: [{ id: 1, displayName: "甲" }] } }],
  ])("reads the list from %s", (_case, answer) => {
    expect(readSubordinates(answer)).toEqual([{ id: 1, name: "甲" }]);
  });

  it("names by displayName, then display_name, then 员工 and the id", () => {
    expect(
      readSubordinates({
        items: [
          { id: 1, display_name: "乙" },
          { id: 2 },
          { id: 3, displayName: "丙", display_name: "丁" },
          { id: 0 },
        ],
      }),
    ).toEqual([
      { id: 1, name: "乙" },
      { id: 2, name: "员工2" },
      { id: 3, name: "丙" },
    ]);
  });
});

describe("team", () => {
  it("reads the figures and members; only a real true counts as locked", () => {
    const team = readTeam({
      team: { today: { dealCount: 2 }, month: { dealCount: "30" }, pendingAccept: 4 },
      items: [
        { id: 1, displayName: "甲", deviceLockEnabled: true, pendingAccept: 1, following: 3 },
        { id: 2, displayName: "乙", deviceLockEnabled: 1 },
        { id: -1 },
      ],
    });
    expect(team.figures).toEqual({
      todayDealCount: 2,
      monthDealCount: 30,
      pendingAccept: 4,
      following: 0,
    });
    expect(team.members.map(deviceLockText)).toEqual(["已锁", "未锁"]);
    expect(readTeam(null)).toEqual({
      figures: { todayDealCount: 0, monthDealCount: 0, pendingAccept: 0, following: 0 },
      members: [],
    });
  });

  it("labels the review tab and checks the rejection reason", () => {
    expect(reviewTabLabel(0)).toBe("审核 ");
    expect(reviewTabLabel(3)).toBe("审核 3");
    expect(canReject("   ")).toBe(false);
    expect(canReject(" 价格不对 ")).toBe(true);
    expect(reviewExplanation({ summary: "", invalidReasonLabel: "重复单" })).toBe("重复单");
  });
});
