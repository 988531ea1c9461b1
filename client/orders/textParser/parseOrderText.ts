// Rule-based extraction of an order from a pasted chat message.
import { labelPass } from "./labelLines";
import { loadingDate } from "./loadingDate";
import type { ParseField, ParseFields } from "./parseFields";
import { TEXT_PATTERNS, type TextPattern } from "./patterns";
import { parseSummary } from "./summary";
import { remarkFromLeftovers, tokenPass } from "./tokenPass";
import {
  dropFillerPhrases,
  goodsStep,
  plainRouteStep,
  prepositionRouteStep,
  timeStep,
  vehicleStep,
} from "./wordSteps";
import { buildWorkingText, firstAcceptedMatch, removeSpan } from "./workingText";

export type ParseResult = ParseFields & {
  /** Leftover words that went into no field, separated by blanks. */
  missed: string;
  summary: string;
  isEmpty: boolean;
};

function sameValue(field: ParseField, a: string, b: string): boolean {
  return field === "phone" ? a.replace(/\D/g, "") === b.replace(/\D/g, "") : a === b;
}

/**
 * Cuts the pattern's first match out of the text. Its value fills the field while the field is
 * empty; a different value for a field already filled (a second phone number) is spilled, so
 * that the user still sees it.
 */
function applyPattern(fields: ParseFields, text: string, rule: TextPattern, spill: string[]) {
  const valueOf = (m: RegExpExecArray) => (rule.value ? rule.value(m) : m[1]).trim();
  const match = firstAcceptedMatch(
    rule.pattern,
    text,
    (m) => (rule.fits?.(m) ?? true) && (rule.accept?.(valueOf(m)) ?? true),
  );
  if (!match) return text;
  const value = valueOf(match);
  if (fields[rule.field] === "") fields[rule.field] = value;
  else if (value !== "" && !sameValue(rule.field, fields[rule.field], value)) {
    spill.push(match[0].trim());
  }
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
  const { fields, keptLines, replaced } = labelPass(pasted);
  const spill = [...replaced];
  let text = buildWorkingText(keptLines);
  for (const rule of TEXT_PATTERNS) text = applyPattern(fields, text, rule, spill);
  text = vehicleStep(fields, text);
  text = goodsStep(fields, text);
  text = timeStep(fields, text);
  text = prepositionRouteStep(fields, text, spill);
  text = plainRouteStep(fields, text, spill);
  text = dropFillerPhrases(text);
  normalizeNumbers(fields);
  const leftovers = remarkFromLeftovers(fields, tokenPass(fields, text));
  fields.time = loadingDate(fields.time.trim());
  fields.origin = fields.origin.trim();
  fields.dest = fields.dest.trim();
  fields.vehicle = fields.vehicle.trim();
  fields.remark = fields.remark.trim();
  const summary = parseSummary(fields);
  const missed = [...spill, ...leftovers].join(" ");
  return { ...fields, missed, summary, isEmpty: summary === "" };
}
