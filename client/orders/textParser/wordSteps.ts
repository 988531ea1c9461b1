// Vocabulary, time-phrase and route steps over the working text.
import type { ParseFields } from "./parseFields";
import { GOODS_WORDS, VEHICLE_WORDS, isStopWord } from "./vocabulary";
import { collapseBlanks, firstAcceptedMatch, removeSpan } from "./workingText";

/** The first vocabulary word (in list order) found in the text, and the text without it. */
function takeWord(
  words: readonly string[],
  text: string,
): { word: string; text: string } | undefined {
  const word = words.find((w) => text.includes(w));
  if (word === undefined) return undefined;
  const at = text.indexOf(word);
  return { word, text: removeSpan(text, at, at + word.length) };
}

/** 冷藏车 reads as 冷藏; a two-character word such as 罐车 keeps its 车. */
function vehicleName(word: string): string {
  return word.endsWith("车") && word.length > 2 ? word.slice(0, -1) : word;
}

export function vehicleStep(fields: ParseFields, text: string): string {
  if (fields.vehicle !== "") return text;
  const found = takeWord(VEHICLE_WORDS, text);
  if (!found) return text;
  fields.vehicle = vehicleName(found.word);
  return found.text;
}

// A length glued to the goods word was left here because it measures the goods ("钢材6米").
const MEASURE_BEFORE = /\d+(?:\.\d+)?米$/;
const MEASURE_AFTER = /^\d+(?:\.\d+)?米长?/;

export function goodsStep(fields: ParseFields, text: string): string {
  if (fields.cargo !== "") return text;
  const word = GOODS_WORDS.find((w) => text.includes(w));
  if (word === undefined) return text;
  const at = text.indexOf(word);
  const start = at - (MEASURE_BEFORE.exec(text.slice(0, at))?.[0].length ?? 0);
  const end =
    at + word.length + (MEASURE_AFTER.exec(text.slice(at + word.length))?.[0].length ?? 0);
  fields.cargo = text.slice(start, end);
  return removeSpan(text, start, end);
}

const TIME_PHRASE = new RegExp(
  [
    "今天",
    "明天",
    "后天",
    "大后天",
    "今晚",
    "明早",
    "上午",
    "中午",
    "下午",
    "晚上",
    "凌晨",
    "下周[一二三四五六日天]?",
    "周[一二三四五六日天]",
    "星期[一二三四五六日天]",
    String.raw`\d{1,2}月\d{1,2}[日号]?`,
    String.raw`\d{4}[-/.]\d{1,2}[-/.]\d{1,2}`,
  ].join("|"),
  "g",
);

export function timeStep(fields: ParseFields, text: string): string {
  if (fields.time !== "") return text;
  const phrases = text.match(TIME_PHRASE) ?? [];
  fields.time = phrases.join("");
  return collapseBlanks(text.replace(TIME_PHRASE, " "));
}

const HAN = String.raw`[\u4e00-\u9fa5]`;
const ROUTE_WITH_PREPOSITION = new RegExp(
  String.raw`[从由]\s*(${HAN}{2,8}?)\s*(?:发往|发到|送到|运到|去|到|至)\s*(${HAN}{2,8})`,
  "g",
);
const ROUTE_PLAIN = new RegExp(
  String.raw`(${HAN}{2,8})\s*(?:到|至|发往|发到|发|去|->|→|—|-)\s*(${HAN}{2,8})`,
  "g",
);

/** A street or house number after the connector: "花桥镇至诚路18号" is one address. */
const ADDRESS_MARK = /[路街巷弄]|\d+号/;

/** A route between filler words ("报价 发一批") or inside an address is no route. */
function isRoute(match: RegExpExecArray, text: string): boolean {
  if (isStopWord(match[1]) || isStopWord(match[2])) return false;
  const after = text.slice(match.index + match[0].length).split(" ")[0];
  return !ADDRESS_MARK.test(match[2] + after);
}

/** A place the route names for a field that already holds another stays the user's text. */
function place(fields: ParseFields, field: "origin" | "dest", value: string, spill: string[]) {
  if (fields[field] === "") fields[field] = value;
  else if (fields[field] !== value) spill.push(value);
}

function routeStep(pattern: RegExp, fields: ParseFields, text: string, spill: string[]): string {
  if (fields.origin !== "" && fields.dest !== "") return text;
  const match = firstAcceptedMatch(pattern, text, (m) => isRoute(m, text));
  if (!match) return text;
  place(fields, "origin", match[1], spill);
  place(fields, "dest", match[2], spill);
  return removeSpan(text, match.index, match.index + match[0].length);
}

export function prepositionRouteStep(fields: ParseFields, text: string, spill: string[]): string {
  return routeStep(ROUTE_WITH_PREPOSITION, fields, text, spill);
}

export function plainRouteStep(fields: ParseFields, text: string, spill: string[]): string {
  return routeStep(ROUTE_PLAIN, fields, text, spill);
}

const FILLER_PHRASES = ["帮我记一下", "微信说了", "记一下"];

export function dropFillerPhrases(text: string): string {
  return collapseBlanks(
    FILLER_PHRASES.reduce((rest, phrase) => rest.split(phrase).join(" "), text),
  );
}
