import type { LegalBlock, LegalDocId } from "./documents/legalBlock";
import { LEGAL_DOCUMENTS } from "./documents/legalDocuments";
import "./documentViewer.css";

type DocumentViewerProps = {
  doc: LegalDocId;
  onClose: () => void;
  onSwitch: (doc: LegalDocId) => void;
};

function Block({ block, onSwitch }: { block: LegalBlock; onSwitch: (doc: LegalDocId) => void }) {
  switch (block.k) {
    case "meta":
      return <p className="legal-meta">{block.t}</p>;
    case "notice":
      return <div className="legal-notice">{block.t}</div>;
    case "h2":
      return <h2 className="legal-h2">{block.t}</h2>;
    case "h3":
      return <h3 className="legal-h3">{block.t}</h3>;
    case "li":
      return (
        <p className="legal-li">
          <span className="legal-bullet">· </span>
          {block.t}
        </p>
      );
    case "open":
      return (
        <p>
          <button type="button" className="link" onClick={() => block.doc && onSwitch(block.doc)}>
            {block.t}
          </button>
        </p>
      );
    default:
      return <p>{block.t}</p>;
  }
}

/** A full-window reader of one built-in document. */
export function DocumentViewer({ doc, onClose, onSwitch }: DocumentViewerProps) {
  const legal = LEGAL_DOCUMENTS[doc];
  return (
    <div className="document-viewer" role="document" aria-label={legal.shortTitle}>
      <header className="document-bar">
        <span className="document-short-title">{legal.shortTitle}</span>
        <button type="button" onClick={onClose}>
          关闭
        </button>
      </header>
      {/* Keyed by the document so that a switch starts at the top of the new text. */}
      <div className="document-scroll" key={doc}>
        <article className="document-column">
          <h1 className="document-title">{legal.longTitle}</h1>
          {legal.blocks.map((block, index) => (
            <Block key={index} block={block} onSwitch={onSwitch} />
          ))}
        </article>
      </div>
    </div>
  );
}
