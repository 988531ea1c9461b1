// Separators stand only between texts that exist: a blank part leaves no dangling " · ".

export function joinTexts(parts: readonly string[], separator: string): string {
  return parts
    .map((part) => part.trim())
    .filter((part) => part !== "")
    .join(separator);
}
