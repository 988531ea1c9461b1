import { readReclaimDue } from "./reclaimWarning";
import {
  HIDDEN,
  afterCheck,
  afterWindowHidden,
  checksOnWindowShown,
  type WarningState,
} from "./reclaimWarningState";

const due = readReclaimDue({ count: 2, items: [{ id: 1 }, { id: 2 }] });
const showing: WarningState = { kind: "showing", due };
const dismissed: WarningState = { kind: "dismissed" };

describe("lead-return warning states", () => {
  it.each([
    [HIDDEN, due, showing],
    [HIDDEN, readReclaimDue({ count: 0 }), HIDDEN],
    [HIDDEN, undefined, HIDDEN],
    [showing, undefined, HIDDEN],
    [dismissed, due, dismissed],
  ])("a check from %j with %j gives %j", (from, answer, to) => {
    expect(afterCheck(from, answer)).toEqual(to);
  });

  it.each([
    [HIDDEN, HIDDEN, true],
    [showing, showing, true],
    [dismissed, HIDDEN, false],
  ])("hiding the window turns %j into %j; showing it checks: %s", (from, hidden, checks) => {
    expect(afterWindowHidden(from)).toEqual(hidden);
    expect(checksOnWindowShown(from)).toBe(checks);
  });
});
