import { homeMemos, newMemoText, readMemos } from "./memo";

describe("memos", () => {
  it("drops memos without a positive id and keeps line breaks", () => {
    expect(
      readMemos({
        items: [
          { id: 1, text: "回访王总\n问运价", updatedAt: "2026-03-05T10:00:00" },
          { id: 0 },
          "x",
        ],
      }),
    ).toEqual([{ id: 1, text: "回访王总\n问运价", updatedAt: "2026-03-05T10:00:00" }]);
    expect(readMemos({})).toEqual([]);
  });

  it.each([
    ["   ", null],
    ["  回访王总  ", "回访王总"],
  ])("a new memo typed as %j is sent as %j", (typed, sent) => {
    expect(newMemoText(typed)).toBe(sent);
  });

  it("shows the first three on the home card", () => {
    const memos = readMemos({ items: [1, 2, 3, 4].map((id) => ({ id, text: `m${id}` })) });
    expect(homeMemos(memos).map((m) => m.text)).toEqual(["m1", "m2", "m3"]);
  });
});
