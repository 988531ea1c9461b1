// Modal layers own the keyboard. Of the layers shown, the top one (by rank, then the latest)
// takes the focus and keeps Tab inside, and everything outside it and its ancestors is inert.

/** Layer ranks, bottom to top: the pages' dialogs, the lead-return warning, the lock, updates. */
export const LAYER_RANK = { dialog: 1, leadWarning: 2, lock: 3, update: 4 } as const;

export type LayerRank = (typeof LAYER_RANK)[keyof typeof LAYER_RANK];

export const FOCUSABLE =
  'button:not(:disabled), a[href], input:not(:disabled), select:not(:disabled), textarea:not(:disabled), [tabindex]:not([tabindex="-1"])';

type Layer = {
  element: HTMLElement;
  rank: number;
  order: number;
  firstFocus?: () => HTMLElement | null;
};

export type LayerOptions = {
  /** Gets the focus when the layer is shown and on top (default: its first tab stop). */
  firstFocus?: () => HTMLElement | null;
  /** Gets the focus back when the layer goes, if it is still there and usable. */
  returnTo?: Element | null;
};

const layers: Layer[] = [];
let opened = 0;
// Only what this module made inert is released by it; inert set by a view stays as it is.
const madeInert = new Set<HTMLElement>();

// A higher rank is above; within a rank, a layer drawn inside another is above it, else the later.
function isAbove(a: Layer, b: Layer): boolean {
  if (a.rank !== b.rank) return a.rank > b.rank;
  if (b.element.contains(a.element)) return true;
  if (a.element.contains(b.element)) return false;
  return a.order > b.order;
}

function topLayer(): Layer | undefined {
  let top: Layer | undefined;
  for (const layer of layers) if (!top || isAbove(layer, top)) top = layer;
  return top;
}

function tabStops(layer: HTMLElement): HTMLElement[] {
  return [...layer.querySelectorAll<HTMLElement>(FOCUSABLE)].filter((e) => !e.closest("[inert]"));
}

/** Moves the focus into the layer unless it is there already. */
function focusInside(layer: Layer): void {
  if (layer.element.contains(document.activeElement)) return;
  const target = layer.firstFocus?.() ?? tabStops(layer.element)[0] ?? layer.element;
  if (target === layer.element && !target.hasAttribute("tabindex")) target.tabIndex = -1;
  target.focus();
}

function applyInert(): void {
  for (const element of madeInert) element.removeAttribute("inert");
  madeInert.clear();
  const top = topLayer();
  if (!top) return;
  for (
    let node = top.element;
    node !== document.body && node.parentElement;
    node = node.parentElement
  ) {
    for (const sibling of node.parentElement.children) {
      if (sibling === node || !(sibling instanceof HTMLElement) || sibling.hasAttribute("inert"))
        continue;
      sibling.setAttribute("inert", "");
      madeInert.add(sibling);
    }
  }
}

function onKeyDown(e: KeyboardEvent): void {
  const top = topLayer();
  if (e.key !== "Tab" || e.defaultPrevented || !top) return;
  const stops = tabStops(top.element);
  if (stops.length === 0) {
    e.preventDefault();
    return;
  }
  const edge = e.shiftKey ? stops[0] : stops[stops.length - 1];
  if (document.activeElement === edge || !top.element.contains(document.activeElement)) {
    e.preventDefault();
    (e.shiftKey ? stops[stops.length - 1] : stops[0]).focus();
  }
}

function onFocusIn(e: FocusEvent): void {
  const top = topLayer();
  if (top && e.target instanceof Node && !top.element.contains(e.target)) focusInside(top);
}

/**
 * Holds the keyboard for a layer element while it is shown; the returned function lets go and
 * hands the focus back (see LayerOptions) or to the layer now on top.
 */
export function holdKeyboard(
  element: HTMLElement,
  rank: LayerRank,
  { firstFocus, returnTo = null }: LayerOptions = {},
): () => void {
  const layer: Layer = { element, rank, order: ++opened, firstFocus };
  if (layers.length === 0) {
    document.addEventListener("keydown", onKeyDown, true);
    document.addEventListener("focusin", onFocusIn);
  }
  layers.push(layer);
  applyInert();
  if (topLayer() === layer) focusInside(layer);

  return () => {
    const index = layers.indexOf(layer);
    if (index < 0) return;
    const wasTop = topLayer() === layer;
    layers.splice(index, 1);
    applyInert();
    if (layers.length === 0) {
      document.removeEventListener("keydown", onKeyDown, true);
      document.removeEventListener("focusin", onFocusIn);
    }
    if (!wasTop) return;
    const next = topLayer();
    const usable =
      returnTo instanceof HTMLElement &&
      returnTo.isConnected &&
      !returnTo.closest("[inert]") &&
      (!next || next.element.contains(returnTo));
    if (usable) returnTo.focus();
    else if (next) focusInside(next);
  };
}
