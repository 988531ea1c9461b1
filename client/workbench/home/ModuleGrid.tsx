import { badgeText } from "../../core/ui/badgeText";
import type { WorkbenchModule, WorkbenchModuleId } from "../modules";

type ModuleGridProps = {
  modules: readonly WorkbenchModule[];
  onOpen: (module: WorkbenchModuleId) => void;
};

export function ModuleGrid({ modules, onOpen }: ModuleGridProps) {
  return (
    <ul className="module-grid">
      {modules.map((module) => {
        const badge = badgeText(module.badge);
        return (
          <li key={module.id}>
            <button type="button" className="module-tile" onClick={() => onOpen(module.id)}>
              <span className="module-tile-title">
                {module.title}
                {badge !== "" && <span className="module-badge">{badge}</span>}
              </span>
              <span className="module-tile-caption">{module.caption}</span>
            </button>
          </li>
        );
      })}
    </ul>
  );
}
