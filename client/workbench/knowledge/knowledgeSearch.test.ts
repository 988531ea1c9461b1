import { knowledgeDocument } from "./knowledgeDocument";
import { KNOWLEDGE_HIT_LIMIT, searchKnowledge, sectionSearchText } from "./knowledgeSearch";
import type { KnowledgeDocument } from "./knowledgeTypes";

const where = (query: string, document?: KnowledgeDocument) =>
  searchKnowledge(query, document).map((hit) => [hit.module.id, hit.section.id, hit.snippet]);

describe("searching the built-in document", () => {
  it("finds 押车 in the three sections that talk about it, snippets from 12 characters before", () => {
    expect(where("押车")).toEqual([
      [
        "price",
        "higher",
        "点都要加钱。 装卸慢、要押车的：排队等货，司机会按天要押车费。 到付、回单付：司机拿钱晚，会要得高一点。 节",
      ],
      [
        "price",
        "wait-fee",
        "押车和杂费 押车是车到了装卸地，因为货方的原因装不上、卸不了，耽误了司机的时间。装货",
      ],
      [
        "handoff",
        "ask",
        "现付、到付还是回单付。 押车：装卸各给多长时间，超出一天多少钱，谁出。 现场：限高、禁行、进厂要不要登记，要",
      ],
    ]);
  });

  it.each(["  押车 ", "\t押车\n", "\u3000押车\u3000"])(
    "searches %j without its blanks",
    (query) => {
      expect(searchKnowledge(query)).toEqual(searchKnowledge("押车"));
    },
  );

  it.each(["", "   ", "\u3000"])("gives nothing for the blank query %j", (query) => {
    expect(searchKnowledge(query)).toEqual([]);
  });

  const blurb = "先分清成本底和对外价，再看这单为什么贵";
  it.each([
    [
      "two-prices",
      "两列价不要用混 运价有两列。成本底是司机跑一公里大约要花的钱，低于这个数，一般找不到愿意走的车；对外",
    ],
    ["higher", blurb],
    ["wait-fee", blurb],
    ["pay", blurb],
    ["short-long", blurb],
    ["grab", blurb],
  ])("lists section %s for the module title 运价", (sectionId, snippet) => {
    const hit = searchKnowledge("运价").find((candidate) => candidate.section.id === sectionId);
    expect(hit?.module.id).toBe("price");
    expect(hit?.snippet).toBe(snippet);
  });

  it("keeps document order when a module title and section texts both match", () => {
    expect(where("运价").map(([moduleId, sectionId]) => `${moduleId}/${sectionId}`)).toEqual([
      "cargo/green",
      "price/two-prices",
      "price/higher",
      "price/wait-fee",
      "price/pay",
      "price/short-long",
      "price/grab",
    ]);
  });

  it(`shows at most ${KNOWLEDGE_HIT_LIMIT} rows, the first ones in document order`, () => {
    const sections = knowledgeDocument.modules.flatMap((module) => module.sections);
    const containing = sections.filter((section) => sectionSearchText(section).includes("。"));
    expect(containing.length).toBeGreaterThan(KNOWLEDGE_HIT_LIMIT);
    expect(searchKnowledge("。").map((hit) => hit.section)).toEqual(containing.slice(0, 30));
  });

  it("finds nothing for a word that only a table header holds", () => {
    const headers = knowledgeDocument.modules
      .flatMap((module) => module.sections)
      .flatMap((section) => section.blocks)
      .flatMap((block) => (block.type === "table" ? block.headers : []));
    expect(headers.some((header) => header.includes("内尺寸"))).toBe(true);
    expect(searchKnowledge("内尺寸")).toEqual([]);
  });
});

describe("search rules on a small document", () => {
  const fixture: KnowledgeDocument = {
    title: "t",
    intro: "i",
    modules: [
      {
        id: "a",
        title: "Alpha 模块",
        blurb: "A 的简介",
        sections: [
          {
            id: "s1",
            title: "第一节",
            blocks: [
              { type: "p", text: `0123456789abcdefghijKEY${"x".repeat(60)}` },
              { type: "script", who: "对货主", lines: ["SCRIPTONLY"] },
            ],
          },
          {
            id: "s2",
            title: "第二节",
            blocks: [
              { type: "table", headers: ["HEADONLY"], rows: [["cellword"]] },
              { type: "bullets", items: ["item 模块 line"] },
            ],
          },
        ],
      },
      {
        id: "b",
        title: "Beta",
        blurb: "B 的简介",
        sections: [
          { id: "t1", title: "Key in beta", blocks: [{ type: "steps", items: ["步骤"] }] },
        ],
      },
    ],
  };

  it.each<[string, string[][]]>([
    ["KEY", [["a", "s1", `89abcdefghijKEY${"x".repeat(39)}`]]],
    ["第一节", [["a", "s1", `第一节 0123456789abcdefghijKEY${"x".repeat(15)}`]]],
    ["cellword", [["a", "s2", "第二节  cellword  item 模块 line"]]],
    ["Key", [["b", "t1", "Key in beta  步骤"]]],
    ["key", []],
    ["HEADONLY", []],
    ["SCRIPTONLY", []],
    ["对货主", []],
    [
      "Alpha",
      [
        ["a", "s1", "A 的简介"],
        ["a", "s2", "A 的简介"],
      ],
    ],
    [
      "模块",
      [
        ["a", "s1", "A 的简介"],
        ["a", "s2", "lword  item 模块 line"],
      ],
    ],
  ])("%s gives %j", (query, expected) => {
    expect(where(query, fixture)).toEqual(expected);
  });
});
