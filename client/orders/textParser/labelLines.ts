// First pass: form lines of one label and a value ("电话：138…") fill their field directly.
import { FIELD_LABEL_SOURCE } from "./fieldLabels";
import { measuresGoods } from "./goodsMeasure";
import {
  LANDLINE_SOURCE,
  LENGTH_SOURCE,
  MOBILE_SOURCE,
  MONEY_SOURCE,
  SPLIT_LENGTH_SOURCE,
  WEIGHT_SOURCE,
  readAmount,
} from "./numberForms";
import { emptyParseFields, type ParseField, type ParseFields } from "./parseFields";
import { TEXT_PATTERNS, type TextPattern } from "./patterns";
import { collapseBlanks, firstAcceptedMatch } from "./workingText";

type LabelRow = { field: ParseField; labels: readonly string[] };

// Address labels open the same fields: without them a whole address line would be cut down to
// the few characters a free-text place may hold.
const LABEL_ROWS: readonly LabelRow[] = [
  { field: "name", labels: ["货主", "姓名", "联系人", "客户"] },
  { field: "phone", labels: ["电话", "手机", "手机号", "联系电话", "号码"] },
  {
    field: "origin",
    labels: ["装货地", "装货", "出发地", "出发", "起点", "发货地", "发货", "装货地址", "发货地址"],
  },
  {
    field: "dest",
    labels: ["卸货地", "卸货", "到达地", "到达", "终点", "收货地", "收货", "卸货地址", "收货地址"],
  },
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
  { field: "freight", source: MONEY_SOURCE },
  { field: "weight", source: WEIGHT_SOURCE },
  { field: "length", source: `${SPLIT_LENGTH_SOURCE}|${LENGTH_SOURCE}` },
];

/** Measurements in a goods line describe the goods once the truck has its own line. */
const GOODS_MEASURES: ReadonlySet<ParseField> = new Set(["weight", "length"]);

/** A remark is free text: the user may mention a number there on purpose, and it is kept. */
const FREE_TEXT_FIELD: ParseField = "remark";

export type LabelPassResult = {
  fields: ParseFields;
  keptLines: string[];
  /** Values that a later line of the same label replaced: still the user's text. */
  replaced: string[];
};

type SplitValue = { value: string; pieces: string[] };

/** Chat punctuation left at either end once a piece is cut out ("张三，13705551234"). */
const LOOSE_ENDS = /^[\s，。；、|｜/]+|[\s，。；、|｜/]+$/g;

function withoutLooseEnds(text: string): string {
  return collapseBlanks(text).replace(LOOSE_ENDS, "");
}

/** The field's own form found in the value, and what stands around it for the later steps. */
function takeForm(value: string, source: string, read: (m: RegExpExecArray) => string): SplitValue {
  const found = new RegExp(source).exec(value);
  if (!found) return { value: "", pieces: [value] };
  const end = found.index + found[0].length;
  const rest = withoutLooseEnds(`${value.slice(0, found.index)} ${value.slice(end)}`);
  return { value: read(found), pieces: rest === "" ? [] : [rest] };
}

const PHONE_FORMS = [MOBILE_SOURCE, LANDLINE_SOURCE, String.raw`(\+?\d[\d -]{5,}\d)`];

/**
 * A phone line is the number in it ("+86" dropped); what else it says goes on to the later
 * steps ("13705551234 魏晓峰", "打不通").
 */
function splitPhone(value: string): SplitValue {
  const source = PHONE_FORMS.find((form) => new RegExp(form).test(value));
  if (!source) return { value: "", pieces: [value] };
  return takeForm(value, source, (m) => m[1].replace(/\D/g, ""));
}

/** A number field keeps its first number; the words around it stay the user's text. */
function splitNumber(field: ParseField, value: string): SplitValue {
  if (field === "weight") return takeForm(value, String.raw`(\d+(?:\.\d+)?)\s*吨?`, (m) => m[1]);
  if (field === "freight") {
    const amount = String.raw`(\d+(?:\.\d+)?(?:\s*[万千]\d?)?)\s*(?:元|块钱|块)?`;
    return takeForm(value, amount, (m) => readAmount(m[1]));
  }
  return takeForm(value, `${SPLIT_LENGTH_SOURCE}|(\\d+(?:\\.\\d+)?)\\s*米?`, (m) =>
    m[2] === undefined ? m[3] : `${m[1]}.${m[2]}`,
  );
}

const NUMBER_FIELDS: ReadonlySet<ParseField> = new Set(["weight", "length", "freight"]);

/**
 * Splits a value into what stays in its field and the pieces that later steps recognise on
 * their own ("魏晓峰 13705551234": the number is the phone, not part of the name).
 */
function splitValue(field: ParseField, value: string, labelled: Set<ParseField>): SplitValue {
  if (field === FREE_TEXT_FIELD) return { value, pieces: [] };
  if (field === "phone") return splitPhone(value);
  if (NUMBER_FIELDS.has(field)) return splitNumber(field, value);
  const pieces: string[] = [];
  let rest = value;
  for (const piece of OWN_PIECES) {
    if (piece.field === field) continue;
    if (field === "cargo" && GOODS_MEASURES.has(piece.field) && labelled.has(piece.field)) continue;
    rest = rest.replace(new RegExp(piece.source, "g"), (found: string, ...groups: unknown[]) => {
      const at = groups[groups.length - 2] as number;
      const whole = groups[groups.length - 1] as string;
      const goodsLength =
        field === "cargo" &&
        piece.field === "length" &&
        measuresGoods(whole, at, at + found.length, true);
      if (goodsLength) return found;
      pieces.push(found);
      return " ";
    });
  }
  return { value: pieces.length > 0 ? withoutLooseEnds(rest) : rest, pieces };
}

/** Where another labelled field starts inside a value ("上海 卸货地：广州"). */
const NEXT_LABEL = new RegExp(String.raw`[\s，。；、|｜/](?=(?:${FIELD_LABEL_SOURCE})\s*[:：])`);

/** The label patterns of the free-text pass: a label without its colon is still a label. */
const LABEL_PATTERNS: readonly TextPattern[] = TEXT_PATTERNS.filter((rule) => rule.labelled);

/** Where a label of another field opens inside the value ("王师傅 电话13800138000"), or -1. */
function bareLabelAt(field: ParseField, value: string): number {
  let at = -1;
  for (const rule of LABEL_PATTERNS) {
    if (rule.field === field) continue;
    const match = firstAcceptedMatch(rule.pattern, value, (m) => {
      if (m.index === 0) return false;
      const found = (rule.value ? rule.value(m) : m[1]).trim();
      return rule.accept ? rule.accept(found) : true;
    });
    if (match && (at < 0 || match.index < at)) at = match.index;
  }
  return at;
}

/** A value ends where the line goes on with another label; that rest is read as free text. */
function cutAtNextLabel(field: ParseField, value: string): { value: string; rest: string } {
  if (field === FREE_TEXT_FIELD) return { value, rest: "" };
  const colon = value.search(NEXT_LABEL);
  const bare = bareLabelAt(field, value);
  const at = colon < 0 ? bare : bare < 0 ? colon + 1 : Math.min(colon + 1, bare);
  if (at < 0) return { value, rest: "" };
  return { value: withoutLooseEnds(value.slice(0, at)), rest: value.slice(at).trim() };
}

function labelRow(line: string): { field: ParseField; value: string } | undefined {
  for (const row of ROW_PATTERNS) {
    const match = row.pattern.exec(line);
    if (match) return { field: row.field, value: match[1].trim() };
  }
  return undefined;
}

export function labelPass(text: string): LabelPassResult {
  const fields = emptyParseFields();
  const keptLines: string[] = [];
  const replaced: string[] = [];
  const lines = text
    .replace(/\r\n/g, "\n")
    .split("\n")
    .map((line) => line.trim())
    .filter((line) => line !== "")
    .map((line) => ({ line, row: labelRow(line) }));
  const labelled = new Set(lines.flatMap(({ row }) => (row ? [row.field] : [])));
  for (const { line, row } of lines) {
    if (!row) {
      keptLines.push(line);
      continue;
    }
    const own = cutAtNextLabel(row.field, row.value);
    const { value, pieces } = splitValue(row.field, own.value, labelled);
    if (value !== "") {
      const earlier = fields[row.field];
      if (earlier !== "" && earlier !== value) replaced.push(earlier);
      fields[row.field] = value;
    }
    keptLines.push(...pieces);
    if (own.rest !== "") keptLines.push(own.rest);
  }
  return { fields, keptLines, replaced };
}
