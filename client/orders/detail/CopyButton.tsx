import { useCopiedMoment } from "../useCopiedMoment";
import { copyText } from "./clipboard";

const COPIED_MS = 1200;

/** "复制", reading "已复制" for a moment after the text reached the clipboard. */
export function CopyButton({ text, label }: { text: string; label: string }) {
  const { copied, copy } = useCopiedMoment(COPIED_MS);

  return (
    <button
      type="button"
      className="copy-button"
      aria-label={`复制${label}`}
      onClick={() => void copy(() => copyText(text))}
    >
      {copied ? "已复制" : "复制"}
    </button>
  );
}
