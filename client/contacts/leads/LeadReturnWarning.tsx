import { useEffect } from "react";
import type { LeadReturnWarningProps } from "../../core/shell/pageProps";

export function LeadReturnWarning({ onVisibleChange }: LeadReturnWarningProps) {
  useEffect(() => onVisibleChange(false), [onVisibleChange]);
  return null;
}
