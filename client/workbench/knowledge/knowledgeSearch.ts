import { knowledgeDocument } from "./knowledgeDocument";
import type {
  KnowledgeBlock,
  KnowledgeDocument,
  KnowledgeModule,
  KnowledgeSection,
} from "./knowledgeTypes";

export const KNOWLEDGE_HIT_LIMIT = 30;

const SNIPPET_BEFORE = 12;
const SNIPPET_AFTER_START = 42;

export interface KnowledgeHit {
  readonly module: KnowledgeModule;
  readonly section: KnowledgeSection;
  readonly snippet: string;
}

// Table headers and script lines stay out on purpose: column names like 载重 would make every
// vehicle table a hit, and scripts are read aloud, not looked up.
function blockSearchParts(block: KnowledgeBlock): string[] {
  const parts = ["text" in block ? block.text : ""];
  if ("items" in block) parts.push(...block.items);
  if ("rows" in block) for (const row of block.rows) parts.push(...row);
  return parts;
}

export function sectionSearchText(section: KnowledgeSection): string {
  return [section.title, ...section.blocks.flatMap(blockSearchParts)].join("\n");
}

function snippetAround(text: string, at: number): string {
  return text.slice(Math.max(0, at - SNIPPET_BEFORE), at + SNIPPET_AFTER_START).replace(/\n/g, " ");
}

/** Plain, case-sensitive substring search over sections, in document order, capped. */
export function searchKnowledge(
  searchText: string,
  document: KnowledgeDocument = knowledgeDocument,
): KnowledgeHit[] {
  const query = searchText.trim();
  if (query === "") return [];
  const hits: KnowledgeHit[] = [];
  for (const module of document.modules) {
    const inModuleTitle = module.title.includes(query);
    for (const section of module.sections) {
      const text = sectionSearchText(section);
      const at = text.indexOf(query);
      if (at < 0 && !inModuleTitle) continue;
      const snippet = at >= 0 ? snippetAround(text, at) : module.blurb;
      hits.push({ module, section, snippet });
      if (hits.length === KNOWLEDGE_HIT_LIMIT) return hits;
    }
  }
  return hits;
}
