export const KNOWLEDGE_SEARCH_PLACEHOLDER = "搜车长、押车、雨布、到付";

/** Home tile heading; positions count from 1. */
export function moduleTileLabel(position: number, title: string): string {
  return `${position}. ${title}`;
}

export function noKnowledgeResultText(trimmedQuery: string): string {
  return `没有找到「${trimmedQuery}」`;
}
