// Tolerant readers of backend JSON: a missing or ill-typed field becomes a neutral value.

export type JsonObject = Record<string, unknown>;

export function asObject(x: unknown): JsonObject | undefined {
  if (x === null || typeof x !== "object" || Array.isArray(x)) return undefined;
  return x as JsonObject;
}

export function asObjectList(x: unknown): JsonObject[] {
  if (!Array.isArray(x)) return [];
  const out: JsonObject[] = [];
  for (const item of x) {
    const obj = asObject(item);
    if (obj) out.push(obj);
  }
  return out;
}

function numberFromText(x: string): number | undefined {
  if (x.trim() === "") return undefined;
  const n = Number(x);
  return Number.isFinite(n) ? n : undefined;
}

export function asNumber(x: unknown): number {
  if (typeof x === "number") return Number.isFinite(x) ? x : 0;
  if (typeof x === "string") return numberFromText(x) ?? 0;
  return 0;
}

export function asOptionalNumber(x: unknown): number | undefined {
  if (typeof x === "number") return Number.isFinite(x) ? x : undefined;
  if (typeof x === "string") return numberFromText(x);
  return undefined;
}

export function asText(x: unknown): string {
  return typeof x === "string" ? x : "";
}

export function asFlag(x: unknown): boolean {
  return x === true || x === 1 || x === "1" || x === "true";
}
