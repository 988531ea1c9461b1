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

export type Booked = {
  notice: string;
  /** Offers the booking's calendar file. */
  downloadCalendar: () => void;
};

/** Books and keeps the reminder; throws the backend's refusal before anything local happens. */
export async function bookAppointment(
  contactId: number,
  contactName: string,
  purpose: AppointmentPurpose,
  pickedTime: string,
): Promise<Booked> {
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
  return {
    notice: bookingNotice(allowed),
    downloadCalendar: () =>
      void downloadCalendarFile({ title: appointmentEventTitle(label, contactName), at }),
  };
}

export async function cancelAppointment(appointmentId: number): Promise<void> {
  await postWithDevice("/contacts/appointments/cancel", { appointmentId });
  cancelContactReminders(appointmentId);
}
