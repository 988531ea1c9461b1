// The manager's subordinates, offered when assigning a demand.
import { asNumber, asObject, asObjectList, asText } from "../../core/values";

export type Subordinate = { id: number; name: string };

/** The list sits in `items`, or in `data` as a list, or in `data.items`, depending on the backend. */
function subordinateList(answer: unknown): unknown {
  const x = asObject(answer);
  if (Array.isArray(x?.items)) return x.items;
  if (Array.isArray(x?.data)) return x.data;
  return asObject(x?.data)?.items;
}

export function readSubordinates(answer: unknown): Subordinate[] {
  return asObjectList(subordinateList(answer)).flatMap((item) => {
    const id = asNumber(item.id);
    if (id <= 0) return [];
    return [{ id, name: asText(item.displayName) || asText(item.display_name) || `员工${id}` }];
  });
}

/** The chosen subordinate while still listed; a choice of one no longer listed is no choice. */
export function listedChoice(
  chosen: number | undefined,
  subordinates: readonly Subordinate[],
): number | undefined {
  return subordinates.some((s) => s.id === chosen) ? chosen : undefined;
}
