// Keys for list rows whose backend ids may repeat: the first row of an id is keyed by the id,
// each later one by the id and its count, so no two rows share a key and a row keeps its key
// when the list around it changes.
export function rowKeys<T>(items: readonly T[], idOf: (item: T) => number): string[] {
  const seen = new Map<number, number>();
  return items.map((item) => {
    const id = idOf(item);
    const count = (seen.get(id) ?? 0) + 1;
    seen.set(id, count);
    return count === 1 ? String(id) : `${id}#${count}`;
  });
}
