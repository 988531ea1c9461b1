// First pass: form lines of one label and a value ("电话：138…") fill their field directly.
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

/**
 * Splits a value into what stays in its field and the pieces that later steps recognise on
 * their own ("魏晓峰 13705551234": the number is the phone, not part of the name).
 */
function splitValue(field: ParseField, value: string): { value: string; pieces: string[] } {
  if (field === FREE_TEXT_FIELD) return { value, pieces: [] };
  const pieces: string[] = [];
  let rest = value;
  for (const piece of OWN_PIECES) {
    if (piece.field === field) continue;
    rest = rest.replace(new RegExp(piece.source, "g"), (found) => {
      pieces.push(found);
      return " ";
    });
  }
  return { value: collapseBlanks(rest), pieces };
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
    const { value, pieces } = splitValue(row.field, row.match[1].trim());
    if (value !== "") fields[row.field] = value;
    if (pieces.length > 0) keptLines.push(pieces.join(" "));
  }
  return { fields, keptLines };
}
