import { useRef, useState } from "react";
import { useScreenScope } from "../../core/screen/hooks";

const COPIED_MS = 1400;

/** A ready text with a button that puts it on the clipboard; a refused write changes nothing. */
export function CopyBlock({ text }: { text: string }) {
  const [copied, setCopied] = useState(false);
  const scope = useScreenScope();
  const cancelReset = useRef(() => {});

  async function copy() {
    try {
      await navigator.clipboard.writeText(text);
      if (!scope.alive) return;
      setCopied(true);
      // A second copy starts the time afresh.
      cancelReset.current();
      cancelReset.current = scope.after(COPIED_MS, () => setCopied(false));
    } catch {
      // The text stays selectable for copying by hand.
    }
  }

  return (
    <div className="kb-copy">
      <p className="kb-copy-text">{text}</p>
      <button type="button" onClick={copy}>
        {copied ? "已复制" : "复制"}
      </button>
    </div>
  );
}
