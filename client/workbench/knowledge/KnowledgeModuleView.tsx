import { useEffect } from "react";
import { SubPageHeader } from "../../core/ui/SubPageHeader";
import { KnowledgeBlockView } from "./KnowledgeBlockView";
import type { KnowledgeModule } from "./knowledgeTypes";
import { hasVehicleDrawing, VehicleDrawing } from "./VehicleDrawing";

export function sectionElementId(sectionId: string): string {
  return `kb-section-${sectionId}`;
}

type KnowledgeModuleViewProps = {
  module: KnowledgeModule;
  /** The section a search hit opened, scrolled to the top. */
  sectionId: string | null;
  onBack: () => void;
};

export function KnowledgeModuleView({ module, sectionId, onBack }: KnowledgeModuleViewProps) {
  useEffect(() => {
    const target = sectionId ? document.getElementById(sectionElementId(sectionId)) : null;
    target?.scrollIntoView({ block: "start" });
  }, [sectionId]);

  return (
    <div className="wb-page kb-page">
      <SubPageHeader title={module.title} onBack={onBack} />
      {module.sections.map((section) => (
        <section key={section.id} id={sectionElementId(section.id)} className="kb-section">
          <h3 className="kb-section-title">{section.title}</h3>
          {hasVehicleDrawing(section.image) && <VehicleDrawing image={section.image} />}
          {section.blocks.map((block, i) => (
            <KnowledgeBlockView key={i} block={block} />
          ))}
        </section>
      ))}
    </div>
  );
}
