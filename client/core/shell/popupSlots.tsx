// The start-up popups of the shell. Until each real popup takes its place here, the notice
// popup has nothing to show, the lead-return warning never shows, and nothing is due.
import { useEffect } from "react";
import type {
  AppointmentDuePopupProps,
  LeadReturnWarningProps,
  NoticePopupProps,
} from "./pageProps";

export function NoticePopup({ onDone }: NoticePopupProps) {
  useEffect(() => onDone(), [onDone]);
  return null;
}

export function LeadReturnWarning({ onVisibleChange }: LeadReturnWarningProps) {
  useEffect(() => onVisibleChange(false), [onVisibleChange]);
  return null;
}

export function AppointmentDuePopup(_props: AppointmentDuePopupProps) {
  return null;
}
