// The ordered patterns of the free-text pass. Each runs once; its first accepted match is cut
// out of the working text, and its value fills the field only when the field is still empty.
import { FIELD_LABEL_SOURCE } from "./fieldLabels";
import { measuresGoods } from "./goodsMeasure";
import type { ParseField } from "./parseFields";
import {
  LANDLINE_SOURCE,
  LENGTH_SOURCE,
  MOBILE_SOURCE,
  PRICE_SOURCE,
  SPLIT_LENGTH_SOURCE,
  WEIGHT_SOURCE,
  priceValue,
  readAmount,
} from "./numberForms";
import { isStopWord } from "./vocabulary";

export type TextPattern = {
  field: ParseField;
  pattern: RegExp;
  value?: (match: RegExpExecArray) => string;
  /** A refused value means the match is not what it looks like; the search goes on past it. */
  accept?: (value: string) => boolean;
  /** Like accept, for a match that its neighbours in the text disqualify. */
  fits?: (match: RegExpExecArray) => boolean;
  /** Opens with a field label, so it also marks where a form line's value ends. */
  labelled?: boolean;
};

const PLACE = String.raw`[\u4e00-\u9fa5A-Za-z0-9]`;

function truckLength(match: RegExpExecArray): boolean {
  return !measuresGoods(match.input, match.index, match.index + match[0].length);
}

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

/** A street, lane or house number: such a text is an address, not a route or a phrase. */
const ADDRESS_MARK = /[路街巷弄]|\d+号/;

/** 从化 is a place; 从临沂发往… is the start of a route. */
const ROUTE_START = new RegExp(
  String.raw`^[从由]\s*[\u4e00-\u9fa5]{2,8}?\s*(?:发往|发到|送到|运到|去|到|至)\s*[\u4e00-\u9fa5]{2}`,
);
const ROUTE_INSIDE = /[\u4e00-\u9fa5]{2}(?:发往|发到|送到|运到|到(?!达)|至)[\u4e00-\u9fa5]{2}/;

/**
 * After 装货 or 出发 the words may be a verb rather than a label: "明早装货，从临沂发往石家庄",
 * "装货时间：后天". A place is then not taken when it is a route or a time label.
 */
function isPlaceValue(value: string): boolean {
  if (!isWordValue(value) || value.startsWith("时间")) return false;
  if (ADDRESS_MARK.test(value)) return true;
  return !ROUTE_START.test(value) && !ROUTE_INSIDE.test(value);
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
    labelled: true,
  },
  {
    field: "phone",
    pattern: pattern(String.raw`(?:电话|手机|手机号|联系电话)\s*[:：是]?\s*(1[3-9]\d{9})`),
    labelled: true,
  },
  {
    field: "origin",
    pattern: pattern(
      String.raw`(?:装货地址|发货地址|装货地|装货|出发地|出发|起点|发货地)\s*[:：]?\s*(${PLACE}{2,16})`,
    ),
    accept: isPlaceValue,
    labelled: true,
  },
  {
    field: "dest",
    pattern: pattern(
      String.raw`(?:卸货地址|收货地址|卸货地|卸货|到达地|到达|终点|收货地)\s*[:：]?\s*(${PLACE}{2,16})`,
    ),
    accept: isPlaceValue,
    labelled: true,
  },
  {
    field: "cargo",
    pattern: pattern(String.raw`(?:货物|货名|品名)\s*[:：]?\s*(${PLACE}{1,16})`),
    accept: isWordValue,
    labelled: true,
  },
  {
    field: "weight",
    pattern: pattern(String.raw`(?:吨位|重量)\s*[:：]?\s*(\d+(?:\.\d+)?)\s*吨?`),
    labelled: true,
  },
  {
    field: "vehicle",
    pattern: pattern(String.raw`(?:车型)\s*[:：]?\s*(${PLACE}{1,8})`),
    accept: isWordValue,
    labelled: true,
  },
  {
    field: "length",
    pattern: pattern(String.raw`(?:车长)\s*[:：]?\s*(\d+(?:\.\d+)?)\s*米?`),
    labelled: true,
  },
  {
    field: "time",
    pattern: pattern(String.raw`(?:装货时间|装车时间)\s*[:：]?\s*(\S{1,24})`),
    labelled: true,
  },
  {
    field: "freight",
    pattern: pattern(
      String.raw`(?:运费|运价|价格|报价)\s*[:：]?\s*(\d+(?:\.\d+)?(?:\s*[万千]\d?)?)\s*(?:元|块钱|块)?`,
    ),
    value: (match) => readAmount(match[1]),
    labelled: true,
  },
  {
    field: "remark",
    pattern: pattern(String.raw`(?:备注|说明)\s*[:：]?\s*([^\s]{1,40})`),
    accept: notStopWord,
    labelled: true,
  },
  { field: "phone", pattern: pattern(MOBILE_SOURCE) },
  { field: "phone", pattern: pattern(LANDLINE_SOURCE) },
  { field: "freight", pattern: pattern(PRICE_SOURCE), value: priceValue },
  { field: "weight", pattern: pattern(WEIGHT_SOURCE) },
  {
    field: "length",
    pattern: pattern(SPLIT_LENGTH_SOURCE),
    value: (match) => `${match[1]}.${match[2]}`,
    fits: truckLength,
  },
  { field: "length", pattern: pattern(LENGTH_SOURCE), fits: truckLength },
];
