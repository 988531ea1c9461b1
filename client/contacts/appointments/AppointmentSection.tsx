import { useEffect, useState } from "react";
import { formatTimestamp } from "../../core/time";
import type { ContactKind } from "../contact";
import {
  DEFAULT_APPOINTMENT_PURPOSE,
  bookingHint,
  bookingPurposes,
  purposeLabel,
  type Appointment,
  type AppointmentPurpose,
} from "./appointment";

type AppointmentSectionProps = {
  tab: ContactKind;
  appointments: Appointment[];
  /** Changes whenever the purpose goes back to its default: a contact opened, a tab or scope switched. */
  resetKey: string;
  /** Another action of the card is running. */
  busy: boolean;
  booking: boolean;
  onBook: (purpose: AppointmentPurpose, pickedTime: string) => Promise<boolean>;
  onCancel: (appointmentId: number) => void;
};

export function AppointmentSection({
  tab,
  appointments,
  resetKey,
  busy,
  booking,
  onBook,
  onCancel,
}: AppointmentSectionProps) {
  const [purpose, setPurpose] = useState<AppointmentPurpose>(DEFAULT_APPOINTMENT_PURPOSE);
  const [time, setTime] = useState("");

  useEffect(() => setPurpose(DEFAULT_APPOINTMENT_PURPOSE), [resetKey]);

  async function book() {
    if (await onBook(purpose, time)) {
      setTime("");
      setPurpose(DEFAULT_APPOINTMENT_PURPOSE);
    }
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
            onClick={() => setPurpose(offered)}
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
        <button type="button" disabled={time === "" || busy} onClick={() => void book()}>
          {booking ? "提交中…" : "记下预约"}
        </button>
      </div>
      <ul className="appointment-list">
        {appointments.map((appointment, index) => (
          <li key={`${appointment.id}-${index}`}>
            <div className="appointment-head">
              <strong>{appointment.purposeLabel}</strong>
              <button type="button" className="link" onClick={() => onCancel(appointment.id)}>
                取消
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
