// Forms that the parser recognises wherever they stand: mobile numbers, prices, weights, lengths.
// Sources only; each user builds its own RegExp so no lastIndex is shared.

/** Eleven digits, possibly after +86 and in blank- or dash-separated groups ("+86 138 0013 8000"). */
export const MOBILE_SOURCE = String.raw`(?<!\d)(?:\+?86[ -]?)?(1[3-9]\d(?:[ -]?\d){8})(?!\d)`;
export const LANDLINE_SOURCE = String.raw`(?<!\d)(0\d{2,3}-?\d{7,8})(?!\d)`;
/** An amount, also in 万 and 千 ("1.2万", "6千5"). */
const AMOUNT = String.raw`\d+(?:\.\d+)?(?:\s*[万千]\d?)?`;
/** Money for sure: a number with 元 or 块钱, or an amount in 万 or 千. */
export const MONEY_SOURCE = String.raw`(${AMOUNT})\s*(?:元|块钱)|(\d+(?:\.\d+)?\s*[万千]\d?)(?![\d.吨米斤件箱方个])`;
/** Money in free text also takes a bare 块; inside a goods line 块 counts pieces. */
export const PRICE_SOURCE = String.raw`(${AMOUNT})\s*(?:元|块钱|块)|(\d+(?:\.\d+)?\s*[万千]\d?)(?![\d.吨米斤件箱方个])`;
export const WEIGHT_SOURCE = String.raw`(\d+(?:\.\d+)?)\s*吨`;
/** 9米6 is 9.6 m; it may neither start inside a decimal number nor take the head of a number. */
export const SPLIT_LENGTH_SOURCE = String.raw`(?<!\d)(?<!\d\.)(\d+)\s*米\s*(\d)(?!\d)(?!\.\d)`;
export const LENGTH_SOURCE = String.raw`(\d+(?:\.\d+)?)\s*米`;

const AMOUNT_PARTS = /(\d+(?:\.\d+)?)(?:\s*([万千])(\d)?)?/;

/** The amount a text names first, in yuan: "1.2万" is 12000 and "6千5" is 6500; "" without one. */
export function readAmount(text: string): string {
  const found = AMOUNT_PARTS.exec(text);
  if (!found) return "";
  const [, number, unit, tail] = found;
  if (!unit) return number;
  const scale = unit === "万" ? 10000 : 1000;
  const amount = Number(number) * scale + (tail ? Number(tail) * (scale / 10) : 0);
  return String(Math.round(amount * 100) / 100);
}

/** The value of a price match: whichever alternative matched. */
export function priceValue(match: RegExpExecArray): string {
  return readAmount(match[1] ?? match[2] ?? "");
}
