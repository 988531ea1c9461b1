// First pass: form lines of one label and a value ("电话：138…") fill their field directly.
import { FIELD_LABEL_SOURCE } from "./field-labels";
import { emptyParseFields, type ParseField, type ParseFields } from "./parse-fields";
import {
  LENGTH_SOURCE,
  MOBILE_SOURCE,
  PRICE_SOURCE,
  SPLIT_LENGTH_SOURCE,
  WEIGHT_SOURCE,
} from "./number-forms";
import { collapseBlanks } from "./working-text";

type LabelRow = { field: ParseField; labels: readonly string[] };

const LABEL_ROWS: readonly LabelRow[] = [
  { field: "name", labels: ["货主", "姓名", "联系人", "客户"] },
  { field: "phone", labels: ["电话", "手机", "手机号", "联系电话", "号码"] },
  { field: "origin", labels: ["装货地", "装货", "出发地", "出发", "起点", "发货地", "发货"] },
  { field: "dest", labels: ["卸货地", "卸货", "到达地", "到达", "终点", "收货地", "收货"] },
  { field: "cargo", labels: ["货物", "货名", "品名"] },
  { field: "weight", labels: ["吨位", "重量", "吨数"] },
  { field: "vehicle", labels: ["车型"] },
  { field: "length", labels: ["车长"] },
  { field: "time", labels: ["装货时间", "装车时间", "时间", "何时装"] },
  { field: "freight", labels: ["运费", "运价", "价格", "报价"] },
  { field: "remark", labels: ["备注", "说明", "要求"] },
];

const ROW_PATTERNS = LABEL_ROWS.map((row) => ({
  field: row.field,
  pattern: new RegExp(String.raw`^(?:${row.labels.join("|")})\s*[:：]\s*(.+)$`),
}));

/** Pieces a value must not swallow, with the field each belongs to. */
const OWN_PIECES: readonly { field: ParseField; source: string }[] = [
  { field: "phone", source: MOBILE_SOURCE },
  { field: "freight", source: PRICE_SOURCE },
  { field: "weight", source: WEIGHT_SOURCE },
  { field: "length", source: `${SPLIT_LENGTH_SOURCE}|${LENGTH_SOURCE}` },
];

/** A remark is free text: the user may mention a number there on purpose, and it is kept. */
const FREE_TEXT_FIELD: ParseField = "remark";

export type LabelPassResult = { fields: ParseFields; keptLines: string[] };

type SplitValue = { value: string; pieces: string[] };

/** Chat punctuation left at either end once a piece is cut out ("张三，13705551234"). */
const LOOSE_ENDS = /^[\s，。；、|｜/]+|[\s，。；、|｜/]+$/g;

function withoutLooseEnds(text: string): string {
  return collapseBlanks(text).replace(LOOSE_ENDS, "");
}

/**
 * A phone line is the mobile number in it ("+86" dropped); what else it says goes on to the
 * later steps ("13705551234 魏晓峰"). Without a mobile number (a landline, digits in groups)
 * the whole value is the phone.
 */
function splitPhone(value: string): SplitValue {
  const mobile = new RegExp(MOBILE_SOURCE).exec(value);
  if (!mobile) return { value, pieces: [] };
  const end = mobile.index + mobile[0].length;
  const rest = withoutLooseEnds(`${value.slice(0, mobile.index)} ${value.slice(end)}`);
  return { value: mobile[1], pieces: rest === "" ? [] : [rest] };
}

/**
 * Splits a value into what stays in its field and the pieces that later steps recognise on
 * their own ("魏晓峰 13705551234": the number is the phone, not part of the name).
 */
function splitValue(field: ParseField, value: string): SplitValue {
  if (field === FREE_TEXT_FIELD) return { value, pieces: [] };
  if (field === "phone") return splitPhone(value);
  const pieces: string[] = [];
  let rest = value;
  for (const piece of OWN_PIECES) {
    if (piece.field === field) continue;
    rest = rest.replace(new RegExp(piece.source, "g"), (found) => {
      pieces.push(found);
      return " ";
    });
  }
  return { value: pieces.length > 0 ? withoutLooseEnds(rest) : rest, pieces };
}

/** Where another labelled field starts inside a value ("上海 卸货地：广州"). */
const NEXT_LABEL = new RegExp(String.raw`[\s，。；、|｜/](?=(?:${FIELD_LABEL_SOURCE})\s*[:：])`);

/** A value ends where the line goes on with another label; that rest is read as free text. */
function cutAtNextLabel(field: ParseField, value: string): { value: string; rest: string } {
  const at = field === FREE_TEXT_FIELD ? -1 : value.search(NEXT_LABEL);
  if (at < 0) return { value, rest: "" };
  return { value: withoutLooseEnds(value.slice(0, at)), rest: value.slice(at + 1).trim() };
}

export function labelPass(text: string): LabelPassResult {
  const fields = emptyParseFields();
  const keptLines: string[] = [];
  for (const rawLine of text.replace(/\r\n/g, "\n").split("\n")) {
    const line = rawLine.trim();
    if (line === "") continue;
    const row = ROW_PATTERNS.map((r) => ({ field: r.field, match: r.pattern.exec(line) })).find(
      (r) => r.match !== null,
    );
    if (!row?.match) {
      keptLines.push(line);
      continue;
    }
    const own = cutAtNextLabel(row.field, row.match[1].trim());
    const { value, pieces } = splitValue(row.field, own.value);
    if (value !== "") fields[row.field] = value;
    if (pieces.length > 0) keptLines.push(pieces.join(" "));
    if (own.rest !== "") keptLines.push(own.rest);
  }
  return { fields, keptLines };
}
