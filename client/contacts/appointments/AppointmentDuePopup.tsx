import type { AppointmentDuePopupProps } from "../../core/shell/pageProps";

export function AppointmentDuePopup(_props: AppointmentDuePopupProps) {
  return null;
}
