// Last pass: loose words become the name or the goods; the rest is reported back.
import { FIELD_LABEL_SOURCE } from "./fieldLabels";
import type { ParseFields } from "./parseFields";
import { GOODS_WORDS, VEHICLE_WORDS, isStopWord } from "./vocabulary";

const NAME_TOKEN = /^[\u4e00-\u9fa5]{2,4}$/;
const CARGO_TOKEN = /^[\u4e00-\u9fa5]{2,6}$/;
/** Goods with their own length glued on ("6米钢管", "钢管6米长"), which the length step left. */
const MEASURED_CARGO_TOKEN =
  /^(?:\d+(?:\.\d+)?米长?[\u4e00-\u9fa5]{2,6}|[\u4e00-\u9fa5]{2,6}\d+(?:\.\d+)?米长?)$/;

/** A bare label ("车型" before a length) names a field; it is no person and no goods. */
const FIELD_LABEL = new RegExp(`^(?:${FIELD_LABEL_SOURCE})$`);

function isVocabularyWord(token: string): boolean {
  return VEHICLE_WORDS.includes(token) || GOODS_WORDS.includes(token);
}

/** Fills name and cargo from the tokens and yields the leftovers in order. */
export function tokenPass(fields: ParseFields, text: string): string[] {
  const leftovers: string[] = [];
  for (const token of text.split(" ").filter((t) => t !== "")) {
    if (isStopWord(token)) continue;
    if (FIELD_LABEL.test(token)) {
      leftovers.push(token);
    } else if (fields.name === "" && NAME_TOKEN.test(token) && !isVocabularyWord(token)) {
      fields.name = token;
    } else if (
      fields.cargo === "" &&
      (CARGO_TOKEN.test(token) || MEASURED_CARGO_TOKEN.test(token))
    ) {
      fields.cargo = token;
    } else {
      leftovers.push(token);
    }
  }
  return leftovers;
}

/** With no remark given, wishes such as 要雨布 or 需押车 become the remark. */
export function remarkFromLeftovers(fields: ParseFields, leftovers: string[]): string[] {
  if (fields.remark !== "") return leftovers;
  const wishes = leftovers.filter((t) => t.startsWith("要") || t.startsWith("需"));
  fields.remark = wishes.join("");
  return leftovers.filter((t) => !wishes.includes(t));
}
