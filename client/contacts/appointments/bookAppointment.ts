// Booking and cancelling a contact's appointment: the backend call, the local reminder and
// the calendar file, in that order.
import { now } from "../../core/clock";
import { downloadCalendarFile } from "../calendar/downloadCalendarFile";
import { postWithDevice } from "../contactApi";
import { bookContactReminder, cancelContactReminders } from "../reminders/reminders";
import {
  agreedTimeFromInput,
  appointmentEventTitle,
  bookedAppointmentId,
  bookingNotice,
  purposeLabel,
  type AppointmentPurpose,
} from "./appointment";

/**
 * Books, keeps the reminder and offers the calendar file; yields the success notice. Throws the
 * backend's refusal before anything local happens. The reminder and the file follow a booking the
 * backend took, whichever contact the card shows by then.
 */
export async function bookAppointment(
  contactId: number,
  contactName: string,
  purpose: AppointmentPurpose,
  pickedTime: string,
): Promise<string> {
  const at = agreedTimeFromInput(pickedTime);
  const answer = await postWithDevice("/contacts/appointments", {
    id: contactId,
    purpose,
    scheduledAt: at,
    note: "",
  });
  const label = purposeLabel(purpose);
  const allowed = await bookContactReminder(
    bookedAppointmentId(answer, now()),
    contactName,
    label,
    at,
  );
  downloadCalendarFile({ title: appointmentEventTitle(label, contactName), at });
  return bookingNotice(allowed);
}

export async function cancelAppointment(appointmentId: number): Promise<void> {
  await postWithDevice("/contacts/appointments/cancel", { appointmentId });
  cancelContactReminders(appointmentId);
}
