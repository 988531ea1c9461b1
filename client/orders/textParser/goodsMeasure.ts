// A length glued to the goods ("6米钢管", "钢材6米", "6米长") measures the goods, not the truck.
import { GOODS_WORDS, VEHICLE_WORDS, isStopWord } from "./vocabulary";

const HAN_AFTER = /^[\u4e00-\u9fa5]+/;
const HAN_BEFORE = /[\u4e00-\u9fa5]+$/;
/** "13米要雨布": a wish about the trip, not goods. */
const WISH = /^[要需]/;

/** Words that belong to the truck: a vehicle word, or any word naming a 车 ("13米的车"). */
function namesTruck(word: string): boolean {
  return word.includes("车") || VEHICLE_WORDS.some((vehicle) => word.startsWith(vehicle));
}

function namesGoods(word: string): boolean {
  return GOODS_WORDS.some((goods) => word.includes(goods));
}

/**
 * Whether the length at text[start, end) describes the goods. The word right after it decides
 * ("6米钢管" goods, "13米高栏" truck, "6米长" goods); without one, the word right before it
 * counts only when it names goods, or when the text is known to be the goods (`inGoodsLine`).
 */
export function measuresGoods(text: string, start: number, end: number, inGoodsLine = false) {
  const after = HAN_AFTER.exec(text.slice(end))?.[0] ?? "";
  if (after !== "") {
    return after.startsWith("长") || !(namesTruck(after) || WISH.test(after) || isStopWord(after));
  }
  const before = HAN_BEFORE.exec(text.slice(0, start))?.[0] ?? "";
  if (before === "" || namesTruck(before)) return false;
  return inGoodsLine || namesGoods(before);
}
