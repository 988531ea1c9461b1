import { useEffect } from "react";
import type { NoticePopupProps } from "../shell/pageProps";

export function NoticePopup({ onDone }: NoticePopupProps) {
  useEffect(() => onDone(), [onDone]);
  return null;
}
