import {
  handOverNotice,
  handOverPair,
  readColleagues,
  readMovedCount,
  transferCandidates,
  transferNotice,
  transferTitle,
} from "./colleague";

describe("colleagues", () => {
  const colleagues = readColleagues({
    items: [{ id: 1, name: "甲" }, { id: "2" }, { id: 0, name: "无" }, "x"],
  });

  it("names unnamed colleagues by id and drops those without a positive id", () => {
    expect(colleagues).toEqual([
      { id: 1, name: "甲" },
      { id: 2, name: "同事 #2" },
    ]);
    expect(readColleagues(undefined)).toEqual([]);
  });

  it("never offers the contact's current owner", () => {
    expect(transferCandidates(colleagues, 1)).toEqual([{ id: 2, name: "同事 #2" }]);
  });

  it.each<[string, number | null, number | null, string | null]>([
    ["two listed colleagues", 5, 1, "5→1"],
    ["the same person on both sides", 2, 2, null],
    ["nobody chosen to receive", 5, null, null],
    ["a giver no longer listed", 9, 1, null],
    ["a receiver listed only on the other side", 2, 5, null],
  ])("hand-over with %s", (_name, fromId, toId, pair) => {
    const lists = {
      left: [
        { id: 5, name: "刘" },
        { id: 2, name: "李" },
      ],
      active: [
        { id: 1, name: "王" },
        { id: 2, name: "李" },
      ],
    };
    const chosen = handOverPair(lists, fromId, toId);
    expect(chosen && `${chosen.from.id}→${chosen.to.id}`).toBe(pair);
    expect(handOverPair(null, 5, 1)).toBeNull();
  });

  it("writes the transfer and hand-over texts", () => {
    expect(transferTitle("王")).toBe("划转王");
    expect(transferNotice("A", "B")).toBe("已把A划给B");
    expect(transferNotice("", "B")).toBe("已把划给B");
    expect(handOverNotice("A", readMovedCount({ moved: 12 }), "B")).toBe("已把A的 12 名客户划给B");
    expect(handOverNotice("A", readMovedCount({}), "B")).toBe("已把A的 0 名客户划给B");
  });
});
