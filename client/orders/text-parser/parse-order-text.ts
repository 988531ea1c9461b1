// Rule-based extraction of an order from a pasted chat message.
import { loadingDate } from "../loading-date";
import { labelPass } from "./label-lines";
import type { ParseFields } from "./parse-fields";
import { TEXT_PATTERNS, type TextPattern } from "./patterns";
import { parseSummary } from "./summary";
import { remarkFromLeftovers, tokenPass } from "./token-pass";
import { buildWorkingText, firstAcceptedMatch, removeSpan } from "./working-text";
import {
  dropFillerPhrases,
  goodsStep,
  plainRouteStep,
  prepositionRouteStep,
  timeStep,
  vehicleStep,
} from "./word-steps";

export type ParseResult = ParseFields & {
  /** Leftover words that went into no field, separated by blanks. */
  missed: string;
  summary: string;
  isEmpty: boolean;
};

function applyPattern(fields: ParseFields, text: string, rule: TextPattern): string {
  const match = firstAcceptedMatch(rule.pattern, text, (m) => {
    const value = (rule.value ? rule.value(m) : m[1]).trim();
    return rule.accept ? rule.accept(value) : true;
  });
  if (!match) return text;
  const value = (rule.value ? rule.value(match) : match[1]).trim();
  if (value !== "" && fields[rule.field] === "") fields[rule.field] = value;
  return removeSpan(text, match.index, match.index + match[0].length);
}

function firstNumber(text: string): string {
  return /\d+(?:\.\d+)?/.exec(text)?.[0] ?? "";
}

function normalizeNumbers(fields: ParseFields): void {
  fields.phone = fields.phone.replace(/\D/g, "");
  fields.weight = firstNumber(fields.weight);
  fields.length = firstNumber(fields.length);
  fields.freight = firstNumber(fields.freight);
}

export function parseOrderText(pasted: string): ParseResult {
  const { fields, keptLines } = labelPass(pasted);
  let text = buildWorkingText(keptLines);
  for (const rule of TEXT_PATTERNS) text = applyPattern(fields, text, rule);
  text = vehicleStep(fields, text);
  text = goodsStep(fields, text);
  text = timeStep(fields, text);
  text = prepositionRouteStep(fields, text);
  text = plainRouteStep(fields, text);
  text = dropFillerPhrases(text);
  normalizeNumbers(fields);
  const leftovers = remarkFromLeftovers(fields, tokenPass(fields, text));
  fields.time = loadingDate(fields.time.trim());
  fields.origin = fields.origin.trim();
  fields.dest = fields.dest.trim();
  fields.vehicle = fields.vehicle.trim();
  fields.remark = fields.remark.trim();
  const summary = parseSummary(fields);
  return { ...fields, missed: leftovers.join(" "), summary, isEmpty: summary === "" };
}
