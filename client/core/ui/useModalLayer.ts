import { useLayoutEffect, useRef, useState, type RefObject } from "react";
import { holdKeyboard, type LayerRank } from "./modalLayer";

/**
 * Makes the element a modal layer while `shown` is true. Letting go hands the focus back to
 * what had it when the layer was first drawn.
 */
export function useModalLayer(
  ref: RefObject<HTMLElement | null>,
  rank: LayerRank,
  { shown = true, firstFocus }: { shown?: boolean; firstFocus?: () => HTMLElement | null } = {},
): void {
  // Read while drawing, before a field inside can focus itself and count as the opener.
  const [opener, setOpener] = useState(() => (shown ? document.activeElement : null));
  const [drawnShown, setDrawnShown] = useState(shown);
  if (drawnShown !== shown) {
    setDrawnShown(shown);
    setOpener(shown ? document.activeElement : null);
  }
  const first = useRef(firstFocus);
  useLayoutEffect(() => {
    first.current = firstFocus;
  });
  useLayoutEffect(() => {
    const element = ref.current;
    if (!shown || !element) return;
    return holdKeyboard(element, rank, {
      returnTo: opener,
      firstFocus: () => first.current?.() ?? null,
    });
  }, [ref, rank, shown, opener]);
}
