// @vitest-environment node
import { setClockForTests } from "../../core/clock";
import { FIELD_LABEL_SOURCE } from "./fieldLabels";
import { parseOrderText, type ParseResult } from "./parseOrderText";
import { chatCorpus } from "./testing/chatCorpus";
import { STOP_WORDS, VEHICLE_WORDS } from "./vocabulary";

beforeEach(() => setClockForTests(() => Date.parse("2026-03-04T01:00:00+08:00")));
afterEach(() => setClockForTests(null));

// What may leave the text without a trace: labels, separators, filler words, route connectors,
// units, the +86 prefix and time phrases (a phrase becomes the date, or nothing when it names none).
const LABEL_WORDS = [
  ...FIELD_LABEL_SOURCE.split("|"),
  ...["客户", "号码", "发货", "收货", "吨数", "时间", "何时装", "要求"],
];
const CONNECTORS = [
  "发往",
  "发到",
  "送到",
  "运到",
  "去",
  "到",
  "至",
  "发",
  "从",
  "由",
  "->",
  "→",
  "—",
];
const UNITS = ["块钱", "吨", "米", "元", "块", "万", "千", "+86"];
const FILLER = ["帮我记一下", "微信说了", "记一下", ...STOP_WORDS];
const TIME_PHRASE = String.raw`大后天|今天|明天|后天|今晚|明早|上午|中午|下午|晚上|凌晨|下周[一二三四五六日天]?|周[一二三四五六日天]|星期[一二三四五六日天]|\d{1,2}月\d{1,2}[日号]?|\d{4}[-/.]\d{1,2}[-/.]\d{1,2}`;

function escape(word: string): string {
  return word.replace(/[.*+?^${}()|[\]\\-]/g, "\\$&");
}

const TRACELESS = new RegExp(
  [
    TIME_PHRASE,
    ...[...LABEL_WORDS, ...CONNECTORS, ...UNITS, ...FILLER]
      .sort((a, b) => b.length - a.length)
      .map(escape),
    String.raw`[\s，。；、|｜/:：-]`,
  ].join("|"),
  "g",
);

/** 冷藏车 is recognised as 冷藏. */
function withVehicleNames(text: string): string {
  return VEHICLE_WORDS.filter((w) => w.endsWith("车") && w.length > 2).reduce(
    (rest, word) => rest.split(word).join(word.slice(0, -1)),
    text,
  );
}

/** Runs of one kind of character: Han, digits (with points), Latin, anything else. */
const RUN = /[\u4e00-\u9fa5]+|[\d.]+|[A-Za-z]+|[^\u4e00-\u9fa5\dA-Za-z.]+/g;

/** The runs of pasted text that appear in no field and not among the leftovers. */
function lostRuns(pasted: string, result: ParseResult): string[] {
  const values = [
    result.name,
    result.phone,
    result.origin,
    result.dest,
    result.cargo,
    result.weight,
    result.vehicle,
    result.length,
    result.freight,
    result.remark,
    ...result.missed.split(" "),
  ].filter((v) => v !== "");
  const digitsOf = (text: string) => text.replace(/\./g, "");
  const content = withVehicleNames(pasted).split(TRACELESS);
  return content
    .flatMap((piece) => piece.match(RUN) ?? [])
    .filter((run) => {
      if (/^[\d.]+$/.test(run)) return !values.some((v) => digitsOf(v).includes(digitsOf(run)));
      return !values.some((v) => v.includes(run));
    });
}

describe("nothing pasted disappears", () => {
  const corpus = chatCorpus(400);

  it("holds for every message of the generated corpus", () => {
    const losses = corpus
      .map((text) => ({ text, lost: lostRuns(text, parseOrderText(text)) }))
      .filter((entry) => entry.lost.length > 0);
    expect(losses).toEqual([]);
  });

  it.each([
    ["a second mobile", "张三 13800138000 上海到广州", "13900139000"],
    ["a word after the goods", "张三 钢材", "XYZ"],
  ])("the check itself notices %s going missing", (_, kept, extra) => {
    const result = parseOrderText(kept);
    expect(lostRuns(`${kept} ${extra}`, result)).toEqual([extra]);
  });
});
