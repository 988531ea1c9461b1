import { asFlag, asNumber, asObject, asObjectList, asOptionalNumber, asText } from "./values";

describe("asObject", () => {
  it.each([
    [{ a: 1 }, { a: 1 }],
    [[], undefined],
    [null, undefined],
    [undefined, undefined],
    ["x", undefined],
    [3, undefined],
  ])("%j gives %j", (x, expected) => {
    expect(asObject(x)).toEqual(expected);
  });
});

describe("asObjectList", () => {
  it("keeps the objects in order and drops everything else", () => {
    expect(asObjectList([{ id: 1 }, null, [1], "a", { id: 2 }])).toEqual([{ id: 1 }, { id: 2 }]);
  });

  it.each([[null], [{ 0: { id: 1 } }], ["[]"]])("%j is not a list", (x) => {
    expect(asObjectList(x)).toEqual([]);
  });
});

describe("number readers", () => {
  it.each([
    [12, 12, 12],
    [-3.5, -3.5, -3.5],
    [" 12 ", 12, 12],
    ["abc", 0, undefined],
    ["", 0, undefined],
    ["   ", 0, undefined],
    ["Infinity", 0, undefined],
    [Number.NaN, 0, undefined],
    [Number.POSITIVE_INFINITY, 0, undefined],
    [null, 0, undefined],
    [undefined, 0, undefined],
    [true, 0, undefined],
    [{}, 0, undefined],
    ["0", 0, 0],
  ])("%j reads as %j, optionally %j", (x, number, optional) => {
    expect(asNumber(x)).toBe(number);
    expect(asOptionalNumber(x)).toBe(optional);
  });
});

describe("asText", () => {
  it.each([
    ["abc", "abc"],
    ["", ""],
    [12, ""],
    [null, ""],
    [["a"], ""],
  ])("%j gives %j", (x, expected) => {
    expect(asText(x)).toBe(expected);
  });
});

describe("asFlag", () => {
  it.each([
    [true, true],
    [1, true],
    ["1", true],
    ["true", true],
    [false, false],
    [0, false],
    [2, false],
    ["yes", false],
    ["TRUE", false],
    [" 1", false],
    [null, false],
    [undefined, false],
  ])("%j gives %j", (x, expected) => {
    expect(asFlag(x)).toBe(expected);
  });
});
