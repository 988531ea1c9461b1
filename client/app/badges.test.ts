import { badgeText } from "../core/ui/badgeText";
import { readBadges } from "./badges";

describe("readBadges", () => {
  it.each([
    [{ unreadNotifications: 5 }, { message: 5, workbench: 0, pending: 0 }],
    [
      { messageBadge: 0, unreadNotifications: 5 },
      { message: 0, workbench: 0, pending: 0 },
    ],
    [
      { messageBadge: null, unreadNotifications: "7" },
      { message: 7, workbench: 0, pending: 0 },
    ],
    [
      { messageBadge: 2, workbenchBadge: "3", pendingAcceptCount: 120 },
      { message: 2, workbench: 3, pending: 120 },
    ],
    [{ workbenchBadge: "many" }, { message: 0, workbench: 0, pending: 0 }],
    [null, { message: 0, workbench: 0, pending: 0 }],
  ])("%j gives %j", (answer, counts) => {
    expect(readBadges(answer)).toEqual(counts);
  });
});

describe("badgeText", () => {
  it.each([
    [0, ""],
    [-1, ""],
    [Number.NaN, ""],
    [1, "1"],
    [99, "99"],
    [100, "99+"],
    [2500, "99+"],
  ])("%d shows %j", (count, text) => {
    expect(badgeText(count)).toBe(text);
  });
});
