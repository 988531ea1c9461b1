import { useEffect, useRef, useState } from "react";
import { copyText } from "./clipboard";

const COPIED_MS = 1200;

/** "复制", reading "已复制" for a moment after the text reached the clipboard. */
export function CopyButton({ text, label }: { text: string; label: string }) {
  const [copied, setCopied] = useState(false);
  const timer = useRef<number | undefined>(undefined);
  useEffect(() => () => window.clearTimeout(timer.current), []);

  async function copy() {
    if (!(await copyText(text))) return;
    setCopied(true);
    window.clearTimeout(timer.current);
    timer.current = window.setTimeout(() => setCopied(false), COPIED_MS);
  }

  return (
    <button
      type="button"
      className="copy-button"
      aria-label={`复制${label}`}
      onClick={() => void copy()}
    >
      {copied ? "已复制" : "复制"}
    </button>
  );
}
