// The ordered patterns of the free-text pass. Each runs once; its first accepted match is cut
// out of the working text, and its value fills the field only when the field is still empty.
import { FIELD_LABEL_SOURCE } from "./field-labels";
import type { ParseField } from "./parse-fields";
import {
  LENGTH_SOURCE,
  MOBILE_SOURCE,
  PRICE_SOURCE,
  SPLIT_LENGTH_SOURCE,
  WEIGHT_SOURCE,
} from "./number-forms";
import { isStopWord } from "./vocabulary";

export type TextPattern = {
  field: ParseField;
  pattern: RegExp;
  value?: (match: RegExpExecArray) => string;
  /** A refused value means the match is not what it looks like; the search goes on past it. */
  accept?: (value: string) => boolean;
};

const PLACE = String.raw`[\u4e00-\u9fa5A-Za-z0-9]`;

function notStopWord(value: string): boolean {
  return !isStopWord(value);
}

/**
 * A value that opens with a number or with another field's label belongs to a later step:
 * in "明天装货 13800138000" or "车型 9.6米厢货" the number is the phone or the length.
 */
const FOREIGN_START = new RegExp(String.raw`^(?:\d|${FIELD_LABEL_SOURCE})`);

function isWordValue(value: string): boolean {
  return !isStopWord(value) && !FOREIGN_START.test(value);
}

/**
 * After 装货 or 出发 the words may be a verb rather than a label: "明早装货，从临沂发往石家庄",
 * "装货时间：后天". A place is then not taken when it is a route or a time label.
 */
function isPlaceValue(value: string): boolean {
  if (!isWordValue(value) || /^(?:[从由]|时间)/.test(value)) return false;
  return !/[\u4e00-\u9fa5]{2}(?:发往|发到|送到|运到|到(?!达)|至)[\u4e00-\u9fa5]{2}/.test(value);
}

function pattern(source: string): RegExp {
  return new RegExp(source, "g");
}

export const TEXT_PATTERNS: readonly TextPattern[] = [
  {
    field: "name",
    pattern: pattern(
      String.raw`(?:货主|姓名|联系人|老客户)\s*[:：]?\s*([\u4e00-\u9fa5]{2,4}?)(?=微信|电话|手机|说|\s|$)`,
    ),
    accept: notStopWord,
  },
  {
    field: "phone",
    pattern: pattern(String.raw`(?:电话|手机|手机号|联系电话)\s*[:：是]?\s*(1[3-9]\d{9})`),
  },
  {
    field: "origin",
    pattern: pattern(
      String.raw`(?:装货地址|发货地址|装货地|装货|出发地|出发|起点|发货地)\s*[:：]?\s*(${PLACE}{2,16})`,
    ),
    accept: isPlaceValue,
  },
  {
    field: "dest",
    pattern: pattern(
      String.raw`(?:卸货地址|收货地址|卸货地|卸货|到达地|到达|终点|收货地)\s*[:：]?\s*(${PLACE}{2,16})`,
    ),
    accept: isPlaceValue,
  },
  {
    field: "cargo",
    pattern: pattern(String.raw`(?:货物|货名|品名)\s*[:：]?\s*(${PLACE}{1,16})`),
    accept: isWordValue,
  },
  { field: "weight", pattern: pattern(String.raw`(?:吨位|重量)\s*[:：]?\s*(\d+(?:\.\d+)?)\s*吨?`) },
  {
    field: "vehicle",
    pattern: pattern(String.raw`(?:车型)\s*[:：]?\s*(${PLACE}{1,8})`),
    accept: isWordValue,
  },
  { field: "length", pattern: pattern(String.raw`(?:车长)\s*[:：]?\s*(\d+(?:\.\d+)?)\s*米?`) },
  { field: "time", pattern: pattern(String.raw`(?:装货时间|装车时间)\s*[:：]?\s*(\S{1,24})`) },
  {
    field: "freight",
    pattern: pattern(
      String.raw`(?:运费|运价|价格|报价)\s*[:：]?\s*(\d+(?:\.\d+)?)\s*(?:元|块钱|块)?`,
    ),
  },
  {
    field: "remark",
    pattern: pattern(String.raw`(?:备注|说明)\s*[:：]?\s*([^\s]{1,40})`),
    accept: notStopWord,
  },
  { field: "phone", pattern: pattern(MOBILE_SOURCE) },
  { field: "phone", pattern: pattern(String.raw`(?<!\d)(0\d{2,3}-?\d{7,8})(?!\d)`) },
  { field: "freight", pattern: pattern(PRICE_SOURCE) },
  { field: "weight", pattern: pattern(WEIGHT_SOURCE) },
  {
    field: "length",
    pattern: pattern(SPLIT_LENGTH_SOURCE),
    value: (match) => `${match[1]}.${match[2]}`,
  },
  { field: "length", pattern: pattern(LENGTH_SOURCE) },
];
