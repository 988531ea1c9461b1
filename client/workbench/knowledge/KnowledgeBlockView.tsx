import { CopyBlock } from "./CopyBlock";
import type { KnowledgeBlock } from "./knowledgeTypes";

export function KnowledgeBlockView({ block }: { block: KnowledgeBlock }) {
  switch (block.type) {
    case "h":
      return <h4 className="kb-h">{block.text}</h4>;
    case "bullets":
    case "steps":
      return (
        <ul className="kb-list">
          {block.items.map((item, i) => (
            <li key={i}>{item}</li>
          ))}
        </ul>
      );
    case "tip":
      return <p className="kb-tip">{block.text}</p>;
    case "warn":
      return <p className="banner banner-bad kb-warn">{block.text}</p>;
    case "table":
      return (
        <table className="kb-table">
          <thead>
            <tr>
              {block.headers.map((header, i) => (
                <th key={i}>{header}</th>
              ))}
            </tr>
          </thead>
          <tbody>
            {block.rows.map((row, r) => (
              <tr key={r}>
                {row.map((cell, c) => (
                  <td key={c}>{cell}</td>
                ))}
              </tr>
            ))}
          </tbody>
        </table>
      );
    case "copy":
      return <CopyBlock text={block.text} />;
    case "script":
      return (
        <div className="kb-script">
          <div className="kb-script-who">{block.who}</div>
          {block.lines.map((line, i) => (
            <p key={i} className="kb-script-line">
              {line}
            </p>
          ))}
        </div>
      );
    default:
      return <p className="kb-p">{block.text}</p>;
  }
}
