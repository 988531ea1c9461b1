// What the parser recognised, as one line for the fill message.
import type { ParseFields } from "./parseFields";

export function parseSummary(fields: ParseFields): string {
  const { origin, dest } = fields;
  const parts = [
    fields.name,
    fields.phone,
    origin || dest ? `${origin || "?"}→${dest || "?"}` : "",
    fields.cargo,
    fields.weight && `${fields.weight}吨`,
    fields.vehicle,
    fields.length && `${fields.length}米`,
    fields.time,
    fields.freight && `运费${fields.freight}`,
    fields.remark && `备注${fields.remark}`,
  ];
  return parts.filter((part) => part !== "").join("、");
}
