import { readContact, type Contact } from "../contact";
import {
  contactListQuery,
  contactRowLines,
  readContactList,
  staleBannerText,
} from "./addressBookList";

function contact(fields: Record<string, unknown>): Contact {
  return readContact({ id: 1, ...fields })!;
}

const stale = (name: string) => contact({ name, followStale: true });

describe("address book list", () => {
  it.each([
    [false, "team", "mine"],
    [true, "team", "team"],
    [true, "mine", "mine"],
  ] as const)("manager %s on scope %s loads scope %s", (isManager, scope, sent) => {
    expect(contactListQuery({ kind: "driver", scope, search: " 王 " }, isManager)).toEqual({
      kind: "driver",
      q: " 王 ",
      scope: sent,
    });
  });

  it("drops elements without a positive id and keeps the backend's order", () => {
    const answer = { items: [{ id: 3, name: "乙" }, { id: 0 }, "x", { name: "无号" }, { id: 1 }] };
    expect(readContactList(answer).map((c) => c.id)).toEqual([3, 1]);
    expect(readContactList({})).toEqual([]);
  });

  it.each([
    [
      { name: "", phone: "13800001111", phoneMasked: "", lastFollowAt: "" },
      { name: "未命名", stale: false, phone: "13800001111", intake: "自己录入" },
    ],
    [
      {
        name: "马师傅",
        phone: "13800001111",
        phoneMasked: "138****1111",
        plate: "鲁Q12345",
        intakeLabel: "同事转交",
        lastFollowAt: "2024-05-01T09:30:00",
        followStale: true,
      },
      {
        name: "马师傅",
        stale: true,
        phone: "138****1111 · 鲁Q12345",
        intake: "同事转交 · 2024-05-01 09:30",
      },
    ],
  ])("writes the row of %j", (fields, lines) => {
    expect(contactRowLines(contact(fields))).toEqual(lines);
  });
});

describe("stale follow-up banner", () => {
  const nine = ["甲", "乙", "丙", "丁", "戊", "己", "庚", "辛", "壬"].map(stale);

  it.each([
    ["one", [stale("王老板"), contact({ name: "李" })], "王老板 已经 3 天没有跟进，请尽快写跟进。"],
    ["one unnamed", [stale("")], "未命名 已经 3 天没有跟进，请尽快写跟进。"],
    ["two", [stale("甲"), stale("")], "有 2 位货主已经 3 天没有跟进：甲、未命名。请尽快写跟进。"],
    [
      "nine",
      nine,
      "有 9 位货主已经 3 天没有跟进：甲、乙、丙、丁、戊、己、庚、辛 等。请尽快写跟进。",
    ],
  ])("names %s", (_case, contacts, text) => {
    expect(staleBannerText("owner", false, contacts)).toBe(text);
  });

  it.each([
    ["drivers", "driver", false, [stale("马")]],
    ["dismissed", "owner", true, [stale("马")]],
    ["nobody stale", "owner", false, [contact({ name: "马" })]],
  ] as const)("is hidden for %s", (_case, kind, dismissed, contacts) => {
    expect(staleBannerText(kind, dismissed, contacts)).toBeNull();
  });
});
