import {
  ESTIMATED_ROW_PITCH,
  OVERSCAN_ROWS,
  UNMEASURED_VIEWPORT,
  drawnRows,
  listWindow,
  movedIndex,
  scrollToShow,
} from "./listWindow";

const O = OVERSCAN_ROWS;

describe("list window", () => {
  it.each([
    ["no rows", { count: 0, rowPitch: 100, scrolled: 0, viewportHeight: 500 }, [0, 0]],
    [
      "top of a long list",
      { count: 2000, rowPitch: 100, scrolled: 0, viewportHeight: 500 },
      [0, 5 + O],
    ],
    [
      "list starts below the view's top",
      { count: 2000, rowPitch: 100, scrolled: -300, viewportHeight: 500 },
      [0, 2 + O],
    ],
    [
      "list starts below the view",
      { count: 2000, rowPitch: 100, scrolled: -900, viewportHeight: 500 },
      [0, 1 + O],
    ],
    [
      "half a row scrolled",
      { count: 2000, rowPitch: 100, scrolled: 1050, viewportHeight: 500 },
      [10 - O, 16 + O],
    ],
    [
      "end of the list",
      { count: 2000, rowPitch: 100, scrolled: 199_500, viewportHeight: 500 },
      [1995 - O, 2000],
    ],
    [
      "scrolled past the end (list shrank)",
      { count: 3, rowPitch: 100, scrolled: 5000, viewportHeight: 500 },
      [0, 3],
    ],
    ["short list", { count: 4, rowPitch: 100, scrolled: 0, viewportHeight: 500 }, [0, 4]],
    [
      "view not measured yet",
      { count: 2000, rowPitch: 100, scrolled: 0, viewportHeight: 0 },
      [0, UNMEASURED_VIEWPORT / 100 + O],
    ],
    [
      "row not measured yet",
      { count: 2000, rowPitch: 0, scrolled: 0, viewportHeight: ESTIMATED_ROW_PITCH * 3 },
      [0, 3 + O],
    ],
  ])("%s", (_, input, [start, end]) => {
    expect(listWindow(input)).toEqual({ start, end });
  });

  it.each([
    ["inside the window", 12, [10, 11, 12, 13]],
    ["above it", 2, [2, 10, 11, 12, 13]],
    ["below it", 900, [10, 11, 12, 13, 900]],
    ["none", -1, [10, 11, 12, 13]],
  ])("keeps the focused row drawn: %s", (_, keep, rows) => {
    expect(drawnRows({ start: 10, end: 14 }, keep)).toEqual(rows);
  });
});

describe("scrolling a row into view", () => {
  // Rows 100 tall, a view of 450 scrolled to 1000: rows 10 to 13 are whole, 14 is cut.
  it.each([
    ["whole in view", 11, undefined],
    ["first whole row", 10, undefined],
    ["cut at the bottom", 14, 1050],
    ["far below", 40, 3650],
    ["half hidden above", 9, 900],
    ["far above", 0, 0],
  ])("%s", (_, index, target) => {
    expect(scrollToShow(index, 100, 100, 1000, 450)).toBe(target);
  });

  it("aligns a row taller than the view at its top", () => {
    expect(scrollToShow(3, 100, 100, 250, 80)).toBe(300);
    expect(scrollToShow(3, 100, 100, 300, 80)).toBeUndefined();
  });
});

describe("keys in the list", () => {
  it.each([
    ["ArrowDown", 4, 5],
    ["ArrowUp", 4, 3],
    ["ArrowDown", -1, 0],
    ["ArrowUp", -1, 0],
    ["ArrowUp", 0, 0],
    ["ArrowDown", 9, 9],
    ["PageDown", 4, 7],
    ["PageDown", 8, 9],
    ["PageUp", 2, 0],
    ["Home", 6, 0],
    ["End", 2, 9],
    ["Enter", 4, undefined],
    ["a", 4, undefined],
  ])("%s from %i goes to %s", (key, current, next) => {
    expect(movedIndex(key, current, 10, 3)).toBe(next);
  });

  it("moves nowhere in an empty list, and at least one row a page", () => {
    expect(movedIndex("ArrowDown", -1, 0, 3)).toBeUndefined();
    expect(movedIndex("PageDown", 1, 10, 0)).toBe(2);
  });
});
