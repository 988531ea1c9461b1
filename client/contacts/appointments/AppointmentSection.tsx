import { useState } from "react";
import { formatTimestamp } from "../../core/time";
import type { ContactKind } from "../contact";
import { rowKeys } from "../rowKeys";
import {
  DEFAULT_APPOINTMENT_PURPOSE,
  bookingHint,
  bookingPurposes,
  offeredPurpose,
  purposeLabel,
  type Appointment,
  type AppointmentPurpose,
} from "./appointment";

type AppointmentSectionProps = {
  tab: ContactKind;
  appointments: Appointment[];
  /** Changes whenever the purpose goes back to its default: a contact opened, a tab or scope switched. */
  resetKey: string;
  /** An action of the card is running. */
  busy: boolean;
  isRunning: (tag: string) => boolean;
  /** Books; `booked` runs after a success, while the card still shows the contact. */
  onBook: (purpose: AppointmentPurpose, pickedTime: string, booked: () => void) => void;
  onCancel: (appointmentId: number) => void;
};

export function AppointmentSection({
  tab,
  appointments,
  resetKey,
  busy,
  isRunning,
  onBook,
  onCancel,
}: AppointmentSectionProps) {
  // A choice counts only under the reset key it was made under.
  const [choice, setChoice] = useState({ purpose: DEFAULT_APPOINTMENT_PURPOSE, under: resetKey });
  const [time, setTime] = useState("");
  const chosen = choice.under === resetKey ? choice.purpose : DEFAULT_APPOINTMENT_PURPOSE;
  const purpose = offeredPurpose(tab, chosen);
  const choose = (next: AppointmentPurpose) => setChoice({ purpose: next, under: resetKey });
  const keys = rowKeys(appointments, (appointment) => appointment.id);

  function book() {
    if (purpose === null) return;
    onBook(purpose, time, () => {
      setTime("");
      choose(DEFAULT_APPOINTMENT_PURPOSE);
    });
  }

  return (
    <section className="appointments">
      <p className="muted">{bookingHint(tab)}</p>
      <div className="contact-actions">
        {bookingPurposes(tab).map((offered) => (
          <button
            key={offered}
            type="button"
            className={offered === purpose ? "chip selected" : "chip"}
            aria-pressed={offered === purpose}
            onClick={() => choose(offered)}
          >
            {purposeLabel(offered)}
          </button>
        ))}
      </div>
      <label className="contact-field">
        <span>预约时间</span>
        <input type="datetime-local" value={time} onChange={(e) => setTime(e.target.value)} />
      </label>
      <div className="contact-actions">
        <button type="button" disabled={time === "" || purpose === null || busy} onClick={book}>
          {isRunning("book") ? "提交中…" : "记下预约"}
        </button>
      </div>
      <ul className="appointment-list">
        {appointments.map((appointment, index) => (
          <li key={keys[index]}>
            <div className="appointment-head">
              <strong>{appointment.purposeLabel}</strong>
              <button
                type="button"
                className="link"
                disabled={busy}
                onClick={() => onCancel(appointment.id)}
              >
                {isRunning(`cancel-${appointment.id}`) ? "提交中…" : "取消"}
              </button>
            </div>
            <div className="muted">
              {formatTimestamp(appointment.scheduledAt)} {appointment.note}
            </div>
          </li>
        ))}
      </ul>
    </section>
  );
}
