// The start-up popups of the shell, each from its own area.
export { NoticePopup } from "../messages/NoticePopup";
export { LeadReturnWarning } from "../contacts/leads/LeadReturnWarning";
export { AppointmentDuePopup } from "../contacts/appointments/AppointmentDuePopup";
