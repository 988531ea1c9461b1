// Keys for list rows whose ids the backend may send twice.

/** One React key per row: an id's first row keeps the id, each repeat gets a key of its own. */
export function rowKeys(ids: readonly (number | string)[]): string[] {
  const seen = new Map<string, number>();
  return ids.map((id) => {
    const key = String(id);
    const repeats = seen.get(key) ?? 0;
    seen.set(key, repeats + 1);
    return repeats === 0 ? key : `${key}#${repeats}`;
  });
}
