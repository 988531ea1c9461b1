import { useState } from "react";
import { SubPageHeader } from "../../core/ui/SubPageHeader";
import { knowledgeDocument } from "./knowledgeDocument";
import {
  KNOWLEDGE_SEARCH_PLACEHOLDER,
  moduleTileLabel,
  noKnowledgeResultText,
} from "./knowledgeLabels";
import { searchKnowledge } from "./knowledgeSearch";
import type { KnowledgeModule } from "./knowledgeTypes";
import { KnowledgeModuleView } from "./KnowledgeModuleView";
import "./knowledge.css";

type OpenModule = { module: KnowledgeModule; sectionId: string | null };

export function KnowledgeScreen({ onBack }: { onBack: () => void }) {
  const [searchText, setSearchText] = useState("");
  const [open, setOpen] = useState<OpenModule | null>(null);

  if (open) {
    return (
      <KnowledgeModuleView
        module={open.module}
        sectionId={open.sectionId}
        onBack={() => setOpen(null)}
      />
    );
  }

  const query = searchText.trim();
  const hits = searchKnowledge(query);

  return (
    <div className="wb-page kb-page">
      <SubPageHeader title={knowledgeDocument.title} onBack={onBack} />
      <input
        type="search"
        className="kb-search"
        placeholder={KNOWLEDGE_SEARCH_PLACEHOLDER}
        value={searchText}
        onChange={(e) => setSearchText(e.target.value)}
      />
      {query === "" ? (
        <>
          <p className="kb-intro">{knowledgeDocument.intro}</p>
          <ul className="kb-tiles">
            {knowledgeDocument.modules.map((module, i) => (
              <li key={module.id}>
                <button
                  type="button"
                  className="kb-tile"
                  onClick={() => setOpen({ module, sectionId: null })}
                >
                  <span className="kb-tile-title">{moduleTileLabel(i + 1, module.title)}</span>
                  <span className="kb-tile-blurb">{module.blurb}</span>
                </button>
              </li>
            ))}
          </ul>
        </>
      ) : hits.length === 0 ? (
        <p className="kb-none">{noKnowledgeResultText(query)}</p>
      ) : (
        <ul className="kb-hits">
          {hits.map((hit) => (
            <li key={`${hit.module.id}/${hit.section.id}`}>
              <button
                type="button"
                className="kb-hit"
                onClick={() => setOpen({ module: hit.module, sectionId: hit.section.id })}
              >
                <span className="kb-hit-module">{hit.module.title}</span>
                <span className="kb-hit-title">{hit.section.title}</span>
                <span className="kb-hit-snippet">{hit.snippet}</span>
              </button>
            </li>
          ))}
        </ul>
      )}
    </div>
  );
}
