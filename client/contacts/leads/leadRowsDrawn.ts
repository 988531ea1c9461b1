// A long channel draws its first rows at once and the rest in batches as the list is scrolled
// towards them: switching to a channel of hundreds of leads then costs one batch, not all rows.

const LEAD_ROW_BATCH = 60;

/** The rows drawn so far of the list shown under `listKey` (its channel, scope and phone). */
export type DrawnRows = { listKey: string; count: number };

export const firstBatch = (listKey: string): DrawnRows => ({ listKey, count: LEAD_ROW_BATCH });

export const nextBatch = (drawn: DrawnRows): DrawnRows => ({
  ...drawn,
  count: drawn.count + LEAD_ROW_BATCH,
});

/** How many of `total` rows to draw: the batches so far, and always the lead pointed at. */
export function rowsToDraw(total: number, drawn: DrawnRows, focusIndex: number): number {
  return Math.min(total, Math.max(drawn.count, focusIndex + 1));
}
