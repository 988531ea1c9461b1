import { rowKeys } from "./rowKeys";

describe("row keys", () => {
  it.each<[string, number[], string[]]>([
    ["distinct ids", [3, 1, 2], ["3", "1", "2"]],
    ["a repeated id", [3, 1, 3, 3], ["3", "1", "3#2", "3#3"]],
    ["empty", [], []],
  ])("%s", (_name, ids, keys) => {
    expect(rowKeys(ids, (id) => id)).toEqual(keys);
  });
});
