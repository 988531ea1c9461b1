// A copy button's "已复制" moment: it ends with the screen, so no timer outlives the button.
import { useRef, useState } from "react";
import { useScreenScope } from "../core/screen/hooks";

export function useCopiedMoment(ms: number) {
  const scope = useScreenScope();
  const [copied, setCopied] = useState(false);
  const cancel = useRef<() => void>(() => {});

  /** Writes with `write`; only a write that worked (while the button is shown) says so. */
  async function copy(write: () => Promise<boolean>): Promise<void> {
    if (!(await write()) || !scope.alive) return;
    setCopied(true);
    cancel.current();
    cancel.current = scope.after(ms, () => setCopied(false));
  }

  return { copied, copy };
}
