import { knowledgeDocument } from "./knowledgeDocument";
import { KNOWLEDGE_SEARCH_PLACEHOLDER } from "./knowledgeLabels";
import { searchKnowledge, sectionSearchText } from "./knowledgeSearch";
import type { KnowledgeBlock, KnowledgeBlockType } from "./knowledgeTypes";

const modules = knowledgeDocument.modules;
const sections = modules.flatMap((module) => module.sections);
const blocks = sections.flatMap((section) => section.blocks);

function blockTexts(block: KnowledgeBlock): readonly string[] {
  switch (block.type) {
    case "bullets":
    case "steps":
      return block.items;
    case "table":
      return [...block.headers, ...block.rows.flat()];
    case "script":
      return [block.who, ...block.lines];
    default:
      return [block.text];
  }
}

describe("knowledge document outline", () => {
  it("has the fixed title and intro", () => {
    expect(knowledgeDocument.title).toBe("员工知识库");
    expect(knowledgeDocument.intro).toBe(
      "打电话前翻一翻。新员工按顺序看一遍，老员工直接搜车长，或搜「押车」「雨布」「绿通」「零担」。这里的数字是培训资料收成的参考，实车以行驶证和师傅说的为准。订单详情里会按本单车长和里程估一笔参考价。",
    );
  });

  const outline: [string, string, string, [string, string][]][] = [
    [
      "role",
      "我们是哪一方",
      "先分清货主、司机和你，别把自己谈成承运人",
      [
        ["three", "一单里有三方"],
        ["job", "你的工作到哪一步结束"],
      ],
    ],
    [
      "vehicles",
      "车型速查",
      "先看长什么样，再对吨位和方数",
      [
        ["how-to-read", "这几套数字怎么用"],
        ["looks", "八种车先认个脸"],
        ["looks-pingban", "平板"],
        ["looks-xiang", "厢式"],
        ["looks-leng", "冷藏"],
        ["looks-van", "小厢货"],
        ["looks-pati", "爬梯"],
        ["looks-zixie", "自卸"],
        ["looks-guan", "罐车"],
        ["looks-wei", "尾板"],
        ["m42", "4.2 米：先问宽不宽"],
        ["m68", "6.8 米"],
        ["m77", "7.7 米和 8.7 米"],
        ["m96", "9.6 米：先问几轴"],
        ["m13", "13 米到 13.75 米"],
        ["m15", "15 米、16 米、11.7 米、12.5 米"],
        ["m175", "17.5 米"],
        ["chassis", "底盘高度"],
        ["single-trailer", "单车和挂车"],
        ["special", "爬梯和特种车"],
        ["m52", "5.2 米和 7.6 米"],
        ["site", "进场之前多问一句"],
      ],
    ],
    [
      "cargo",
      "这票货配哪辆车",
      "看货物、包装和怎么装，再回头选车",
      [
        ["match", "货和车怎么对"],
        ["pack", "包装和装卸"],
        ["risk-cargo", "这些货价会往上走"],
        ["full-ltl", "整车还是零担"],
        ["green", "绿通，以及不要接的货"],
      ],
    ],
    [
      "price",
      "运价怎么看",
      "先分清成本底和对外价，再看这单为什么贵",
      [
        ["two-prices", "两列价不要用混"],
        ["higher", "什么时候价会高"],
        ["wait-fee", "押车和杂费"],
        ["pay", "怎么付款，价就不一样"],
        ["short-long", "短途和长途的另一套数"],
        ["grab", "短途值不值得接"],
      ],
    ],
    [
      "talk",
      "电话里怎么说",
      "先把话问全，再谈价，最后才说定不定",
      [
        ["shipper-ask", "打给货主"],
        ["driver-ask", "打给司机"],
        ["close-words", "定下来时怎么说"],
        ["bargain", "价差一点点怎么拉"],
      ],
    ],
    [
      "handoff",
      "成交后交清楚",
      "顺序不要反，六件事说完再挂",
      [
        ["ask", "成交前把这几样问全"],
        ["order", "先给谁"],
        ["six", "挂电话前对一遍"],
        ["keep", "让司机自己留证据"],
      ],
    ],
    [
      "contract",
      "协议怎么发",
      "空格填全再发，让对方回复同意",
      [
        ["why", "这份字是干什么的"],
        ["text", "可复制的一段"],
      ],
    ],
  ];

  it("lists the seven modules in order", () => {
    expect(modules.map((module) => module.id)).toEqual(outline.map(([id]) => id));
  });

  it.each(outline)("module %s has its title, blurb and sections", (id, title, blurb, expected) => {
    const module = modules.find((candidate) => candidate.id === id);
    expect(module?.title).toBe(title);
    expect(module?.blurb).toBe(blurb);
    expect(module?.sections.map((section) => [section.id, section.title])).toEqual(expected);
  });

  it("keeps section ids unique within each module", () => {
    for (const module of modules) {
      const ids = module.sections.map((section) => section.id);
      expect(new Set(ids).size, module.id).toBe(ids.length);
    }
  });

  it("puts the pictures on the vehicle look sections only", () => {
    const images = sections.filter((section) => section.image !== undefined);
    expect(images.map((section) => [section.id, section.image])).toEqual([
      ["looks", "kb_gaolan"],
      ["looks-pingban", "kb_pingban"],
      ["looks-xiang", "kb_xiangshi"],
      ["looks-leng", "kb_lengcang"],
      ["looks-van", "kb_van"],
      ["looks-pati", "kb_pati"],
      ["looks-zixie", "kb_zixie"],
      ["looks-guan", "kb_guanche"],
      ["looks-wei", "kb_weiban"],
    ]);
    expect(modules.find((module) => module.id === "vehicles")?.sections).toEqual(
      expect.arrayContaining(images),
    );
  });
});

describe("knowledge document blocks", () => {
  it("has 45 sections and 95 blocks", () => {
    expect(sections).toHaveLength(45);
    expect(blocks).toHaveLength(95);
  });

  it.each<[KnowledgeBlockType, number]>([
    ["p", 31],
    ["bullets", 15],
    ["table", 15],
    ["tip", 9],
    ["warn", 8],
    ["script", 7],
    ["h", 5],
    ["steps", 4],
    ["copy", 1],
  ])("has the right number of %s blocks", (type, count) => {
    expect(blocks.filter((block) => block.type === type)).toHaveLength(count);
  });

  it("leaves no block, list entry or cell empty", () => {
    for (const block of blocks) {
      const texts = blockTexts(block);
      expect(texts.length, block.type).toBeGreaterThan(0);
      for (const text of texts) expect(text.trim(), JSON.stringify(block)).not.toBe("");
    }
  });

  it("gives every table row one cell per header", () => {
    for (const block of blocks) {
      if (block.type !== "table") continue;
      for (const row of block.rows)
        expect(row, block.headers.join("|")).toHaveLength(block.headers.length);
    }
  });

  it("points every 见「…」 reference at an existing section title", () => {
    const titles = new Set(sections.map((section) => section.title));
    const references = blocks
      .flatMap(blockTexts)
      .flatMap((text) => [...text.matchAll(/见「([^」]+)」/g)].map((match) => match[1]));
    expect(references.length).toBeGreaterThan(0);
    for (const reference of references) expect(titles, reference).toContain(reference);
  });

  it.each(["押车", "雨布", "绿通", "零担", ...KNOWLEDGE_SEARCH_PLACEHOLDER.slice(1).split("、")])(
    "finds something for %s, a word the screen suggests searching",
    (word) => {
      expect(searchKnowledge(word).length).toBeGreaterThan(0);
    },
  );

  it("ends the contract module with the fill-in confirmation form", () => {
    const contract = modules.find((module) => module.id === "contract");
    const last = contract?.sections.at(-1)?.blocks.at(-1);
    expect(last?.type).toBe("copy");
    const lines = last && last.type === "copy" ? last.text.split("\n") : [];
    expect(lines.slice(0, 13)).toEqual([
      "运输信息确认",
      "装货地址：",
      "卸货地址：",
      "装货时间：",
      "装货电话：",
      "车型：",
      "车长：",
      "货物：",
      "重量：",
      "运费：",
      "车牌号：",
      "驾驶员电话：",
      "",
    ]);
    expect(lines.slice(13).map((line) => line.slice(0, 3))).toEqual(["1. ", "2. ", "3. "]);
    expect(lines.at(-1)).toBe("3. 以上看完如果同意，请微信或短信回复「同意」或「确认」。");
  });
});

describe("knowledge document figures", () => {
  // The reference card's length classes: cost floor, quoted low–high, refrigerated low–high.
  const classes: [string, string, string, string, string][] = [
    ["4.2 米", "3.8–4.6", "2.4", "3.0", "3.5"],
    ["5.2 米", "4.8–5.6", "—", "3.0–4.0", "3.0–4.0"],
    ["6.8 米", "6.2–7.2", "2.7", "3.5–4.0", "4.0"],
    ["7.7 米", "7.3–8.2", "—", "4.0–5.0", "4.0–5.0"],
    ["8.7 米", "8.3–9.0", "—", "4.0–5.0", "4.0–5.0"],
    ["9.6 米", "9.1–10.2", "3.8", "5.0–5.5", "5.0–6.0"],
    ["13 米", "12.5–14.2", "6.0", "8.0–10.0", "8.0–10.0"],
    ["17.5 米", "16.5–18.5", "6.5", "10.0–13.0", "10.0–13.0"],
  ];

  it("prints the cost floors and quoted rates of the reference card", () => {
    const table = modules
      .find((module) => module.id === "price")
      ?.sections.find((section) => section.id === "two-prices")
      ?.blocks.find((block) => block.type === "table");
    expect(table && table.type === "table" ? table.rows : []).toEqual(classes);
  });

  it("gives each chassis the cargo height left under 4 metres above its highest deck", () => {
    const table = sections
      .find((section) => section.id === "chassis")
      ?.blocks.find((block) => block.type === "table");
    const rows = table && table.type === "table" ? table.rows : [];
    const measured = rows.filter(([, , height]) => /^\d/.test(height));
    expect(measured.length).toBeGreaterThan(4);
    for (const [vehicle, deck, height] of measured) {
      const highestDeck = Number(deck.split("–")[1]);
      expect(Number(height), vehicle).toBeCloseTo(4 - highestDeck, 5);
    }
  });

  it.each([
    ["m42", "2.4 元/公里"],
    ["m68", "2.7 元/公里"],
    ["m96", "3.8 元/公里"],
    ["m13", "6.0 元/公里"],
    ["m175", "6.5 元/公里"],
    ["m96", "6 到 7 元"],
    ["short-long", "2100–2300"],
    ["short-long", "4.8 元/公里"],
    ["grab", "1000 元左右"],
  ])("section %s repeats the card's figure %s", (sectionId, figure) => {
    const section = sections.find((candidate) => candidate.id === sectionId);
    expect(section && sectionSearchText(section)).toContain(figure);
  });
});
