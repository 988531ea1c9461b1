// Which rows of a long list of equally tall cards are drawn, and where keys move the focus.
// Positions are measured from the top of the list itself.

export type WindowInput = {
  count: number;
  /** Height of one row including the gap below it. */
  rowPitch: number;
  /** How far the view has scrolled past the list's top; negative while the list starts lower. */
  scrolled: number;
  viewportHeight: number;
};

export type ListWindow = { start: number; end: number };

/** Rows drawn beyond each edge of the view, so a quick scroll shows no blank. */
export const OVERSCAN_ROWS = 6;
/** Used until the view has been measured (before layout, or where there is none). */
export const UNMEASURED_VIEWPORT = 900;
export const ESTIMATED_ROW_PITCH = 96;

/** The half-open range [start, end) of rows that are (nearly) in view. */
export function listWindow({ count, rowPitch, scrolled, viewportHeight }: WindowInput): ListWindow {
  if (count <= 0) return { start: 0, end: 0 };
  const pitch = rowPitch > 0 ? rowPitch : ESTIMATED_ROW_PITCH;
  const viewport = viewportHeight > 0 ? viewportHeight : UNMEASURED_VIEWPORT;
  const top = Math.max(0, scrolled);
  const bottom = Math.max(0, scrolled + viewport);
  const first = Math.min(count - 1, Math.floor(top / pitch));
  const last = Math.min(count, Math.ceil(bottom / pitch));
  return {
    start: Math.max(0, first - OVERSCAN_ROWS),
    end: Math.min(count, Math.max(last, first + 1) + OVERSCAN_ROWS),
  };
}

/** Rows to draw: the window, plus a row that holds the focus even when scrolled away. */
export function drawnRows(window: ListWindow, keep: number): number[] {
  const rows: number[] = [];
  if (keep >= 0 && keep < window.start) rows.push(keep);
  for (let i = window.start; i < window.end; i += 1) rows.push(i);
  if (keep >= window.end) rows.push(keep);
  return rows;
}

/**
 * The scroll offset (from the list's top) that brings a row fully into view, or undefined when
 * it already is. A row taller than the view is aligned at its top.
 */
export function scrollToShow(
  index: number,
  rowPitch: number,
  rowHeight: number,
  scrolled: number,
  viewportHeight: number,
): number | undefined {
  const top = index * rowPitch;
  const bottom = top + rowHeight;
  if (top < scrolled || rowHeight >= viewportHeight) return top === scrolled ? undefined : top;
  if (bottom > scrolled + viewportHeight) return bottom - viewportHeight;
  return undefined;
}

/** Where a key moves the focus among `count` rows; undefined for keys the list leaves alone. */
export function movedIndex(
  key: string,
  current: number,
  count: number,
  pageRows: number,
): number | undefined {
  if (count <= 0) return undefined;
  const page = Math.max(1, pageRows);
  const step: Record<string, number> = {
    ArrowDown: current < 0 ? 0 : current + 1,
    ArrowUp: current < 0 ? 0 : current - 1,
    PageDown: current + page,
    PageUp: current - page,
    Home: 0,
    End: count - 1,
  };
  if (!(key in step)) return undefined;
  return Math.min(count - 1, Math.max(0, step[key]));
}
