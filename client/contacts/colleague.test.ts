import {
  canHandOver,
  handOverNotice,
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

  it.each([
    [{ id: 1, name: "A" }, { id: 2, name: "B" }, false, true],
    [{ id: 1, name: "A" }, { id: 1, name: "A" }, false, false],
    [{ id: 1, name: "A" }, null, false, false],
    [{ id: 1, name: "A" }, { id: 2, name: "B" }, true, false],
  ])("hand-over from %j to %j (running %s) allowed: %s", (from, to, running, allowed) => {
    expect(canHandOver(from, to, running)).toBe(allowed);
  });

  it("writes the transfer and hand-over texts", () => {
    expect(transferTitle("王")).toBe("划转王");
    expect(transferNotice("A", "B")).toBe("已把A划给B");
    expect(transferNotice("", "B")).toBe("已把划给B");
    expect(handOverNotice("A", readMovedCount({ moved: 12 }), "B")).toBe("已把A的 12 名客户划给B");
    expect(handOverNotice("A", readMovedCount({}), "B")).toBe("已把A的 0 名客户划给B");
  });
});
