// Keys for list rows whose ids the backend may send twice.

/** One React key per row: an id's first row keeps the id, each repeat gets a key of its own. */
export function rowKeys(ids: readonly number[]): string[] {
  const seen = new Map<number, number>();
  return ids.map((id) => {
    const repeats = seen.get(id) ?? 0;
    seen.set(id, repeats + 1);
    return repeats === 0 ? String(id) : `${id}#${repeats}`;
  });
}
