import type { LegalBlockKind } from "./legalBlock";
import { LEGAL_DOCUMENTS } from "./legalDocuments";

function countKinds(id: "terms" | "privacy"): Record<string, number> {
  const counts: Record<string, number> = {};
  for (const block of LEGAL_DOCUMENTS[id].blocks) counts[block.k] = (counts[block.k] ?? 0) + 1;
  return counts;
}

describe("built-in documents", () => {
  it.each([
    ["terms", 58, { meta: 2, notice: 1, h2: 12, p: 35, li: 6, open: 2 }],
    ["privacy", 51, { meta: 2, notice: 1, h2: 9, h3: 5, p: 27, li: 6, open: 1 }],
  ] as const)("%s has %i blocks of the agreed kinds", (id, total, kinds) => {
    expect(LEGAL_DOCUMENTS[id].blocks).toHaveLength(total);
    expect(countKinds(id)).toEqual(kinds);
  });

  it.each([
    ["terms", "privacy"],
    ["privacy", "terms"],
  ] as const)("%s links only to %s, and ends with that link", (id, other) => {
    const blocks = LEGAL_DOCUMENTS[id].blocks;
    const links = blocks.filter((b) => b.k === "open");
    expect(links.every((b) => b.doc === other)).toBe(true);
    expect(blocks.every((b) => (b.k === "open") === (b.doc !== undefined))).toBe(true);
    expect(blocks[blocks.length - 1]).toMatchObject({ k: "open", doc: other });
  });

  it.each(["terms", "privacy"] as const)(
    "%s opens with its two meta lines and the notice",
    (id) => {
      const kinds: LegalBlockKind[] = LEGAL_DOCUMENTS[id].blocks.slice(0, 3).map((b) => b.k);
      expect(kinds).toEqual(["meta", "meta", "notice"]);
      expect(LEGAL_DOCUMENTS[id].blocks[0].t).toContain("版本：1.0");
    },
  );

  it("numbers the twelve articles of the user agreement in order", () => {
    const headings = LEGAL_DOCUMENTS.terms.blocks.filter((b) => b.k === "h2").map((b) => b.t);
    const numerals = ["一", "二", "三", "四", "五", "六", "七", "八", "九", "十", "十一", "十二"];
    expect(headings.map((h) => h.split("　")[0])).toEqual(numerals.map((n) => `第${n}条`));
  });
});
