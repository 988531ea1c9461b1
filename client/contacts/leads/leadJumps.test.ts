import { oldShipperChannelOf } from "./leadChannel";
import { dueLeadStart, returningLeadsStart } from "./leadStart";

describe("lead jumps", () => {
  it.each([
    ["b", "b"],
    ["e", "e"],
    ["a", "a"],
    ["a1", "a"],
    ["f", "a"],
    ["B", "a"],
    ["", "a"],
  ])("channel %j opens %j", (channel, opened) => {
    expect(oldShipperChannelOf(channel)).toBe(opened);
    expect(returningLeadsStart(channel)).toEqual({
      channel: opened,
      scope: "returning",
      leadId: null,
      focusId: null,
    });
  });

  it("opens a due lead among the followed ones of the default channel", () => {
    expect(dueLeadStart(31)).toEqual({
      channel: "a",
      scope: "followed",
      leadId: 31,
      focusId: null,
    });
  });
});
