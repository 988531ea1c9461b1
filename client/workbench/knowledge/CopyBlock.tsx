import { useEffect, useState } from "react";

const COPIED_MS = 1400;

/** A ready text with a button that puts it on the clipboard; a refused write changes nothing. */
export function CopyBlock({ text }: { text: string }) {
  const [copied, setCopied] = useState(false);

  useEffect(() => {
    if (!copied) return;
    const timer = window.setTimeout(() => setCopied(false), COPIED_MS);
    return () => window.clearTimeout(timer);
  }, [copied]);

  async function copy() {
    try {
      await navigator.clipboard.writeText(text);
      setCopied(true);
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
