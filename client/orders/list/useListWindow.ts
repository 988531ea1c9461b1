// Follows the scrolling column and the height of one card, and keeps the drawn window of a long
// list in state; it re-renders the list only when the window's rows change.
import { useCallback, useEffect, useLayoutEffect, useRef, useState, type RefObject } from "react";
import { ESTIMATED_ROW_PITCH, listWindow, scrollToShow, type ListWindow } from "./listWindow";

type View = { scrolled: number; viewportHeight: number };

function sameWindow(a: ListWindow, b: ListWindow): boolean {
  return a.start === b.start && a.end === b.end;
}

export function useListWindow(
  scrollerRef: RefObject<HTMLElement | null>,
  listRef: RefObject<HTMLElement | null>,
  count: number,
) {
  const [pitch, setPitch] = useState(ESTIMATED_ROW_PITCH);
  const [range, setRange] = useState<ListWindow>({ start: 0, end: 0 });
  const countRef = useRef(count);
  countRef.current = count;
  const pitchRef = useRef(pitch);
  pitchRef.current = pitch;

  const readView = useCallback((): View => {
    const scroller = scrollerRef.current;
    const list = listRef.current;
    if (!scroller || !list) return { scrolled: 0, viewportHeight: 0 };
    const scrolled = scroller.getBoundingClientRect().top - list.getBoundingClientRect().top;
    return { scrolled, viewportHeight: scroller.clientHeight };
  }, [scrollerRef, listRef]);

  const update = useCallback(() => {
    const next = listWindow({ count: countRef.current, rowPitch: pitchRef.current, ...readView() });
    setRange((current) => (sameWindow(current, next) ? current : next));
  }, [readView]);

  useLayoutEffect(update, [update, count, pitch]);

  // Scrolling and resizing move the window at most once a frame. A passive effect: the column
  // around the list gets its ref only after the list's own layout effects have run.
  useEffect(() => {
    const scroller = scrollerRef.current;
    if (!scroller) return;
    update();
    let frame = 0;
    const onScroll = () => {
      if (frame === 0)
        frame = requestAnimationFrame(() => {
          frame = 0;
          update();
        });
    };
    scroller.addEventListener("scroll", onScroll, { passive: true });
    const observer = typeof ResizeObserver === "undefined" ? null : new ResizeObserver(onScroll);
    observer?.observe(scroller);
    return () => {
      scroller.removeEventListener("scroll", onScroll);
      observer?.disconnect();
      cancelAnimationFrame(frame);
    };
  }, [scrollerRef, update]);

  // Every card is as tall as the first drawn one; a larger font changes them all at once.
  useLayoutEffect(() => {
    const row = listRef.current?.firstElementChild;
    if (!(row instanceof HTMLElement)) return;
    const read = () => {
      const height = row.offsetHeight;
      if (height > 0) setPitch(height);
    };
    read();
    if (typeof ResizeObserver === "undefined") return;
    const observer = new ResizeObserver(read);
    observer.observe(row);
    return () => observer.disconnect();
  });

  /** Scrolls the column just enough to show a row whole. */
  const reveal = useCallback(
    (index: number) => {
      const scroller = scrollerRef.current;
      if (!scroller) return;
      const view = readView();
      const target = scrollToShow(
        index,
        pitchRef.current,
        pitchRef.current,
        view.scrolled,
        view.viewportHeight,
      );
      if (target !== undefined) scroller.scrollTop += target - view.scrolled;
    },
    [scrollerRef, readView],
  );

  const pageRows = useCallback(
    () => Math.floor(readView().viewportHeight / pitchRef.current),
    [readView],
  );

  return { range, pitch, reveal, pageRows };
}
