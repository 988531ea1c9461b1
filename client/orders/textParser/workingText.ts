// Editing the parser's working text: cut spans out, leaving one blank between what remains.

export function collapseBlanks(text: string): string {
  return text.replace(/\s+/g, " ").trim();
}

/** Cuts text[start, end) out and puts one blank in its place. */
export function removeSpan(text: string, start: number, end: number): string {
  return collapseBlanks(`${text.slice(0, start)} ${text.slice(end)}`);
}

/** Joins the lines the label pass left and turns chat punctuation into blanks. */
export function buildWorkingText(lines: readonly string[]): string {
  return collapseBlanks(
    lines
      .join(" ")
      .replace(/[，。；、|｜]+/g, " ")
      .replace(/\//g, " "),
  );
}

/**
 * The first match of a global pattern whose captures pass the check, trying every start
 * position in turn so that a refused match does not hide one that begins inside it.
 */
export function firstAcceptedMatch(
  pattern: RegExp,
  text: string,
  accept: (match: RegExpExecArray) => boolean = () => true,
): RegExpExecArray | undefined {
  let from = 0;
  while (from <= text.length) {
    pattern.lastIndex = from;
    const match = pattern.exec(text);
    if (!match) return undefined;
    if (accept(match)) return match;
    from = match.index + 1;
  }
  return undefined;
}
