import { CARE_KEY } from "../../core/storageKeys";
import { applyCareSetting } from "./careSetting";

describe("applyCareSetting", () => {
  it.each([
    ["1", "1"],
    ["0", "0"],
    [null, "0"],
    ["true", "0"],
  ])("stored %j sets care %j", (stored, care) => {
    localStorage.clear();
    if (stored !== null) localStorage.setItem(CARE_KEY, stored);
    applyCareSetting();
    expect(document.documentElement.getAttribute("care")).toBe(care);
  });
});
