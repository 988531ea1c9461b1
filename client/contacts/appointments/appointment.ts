// Appointments booked on a contact, and the purposes offered when booking one.
import { asNumber, asObject, asObjectList, asText } from "../../core/values";

export type AppointmentPurpose = "talk" | "ship" | "depart";
export const DEFAULT_APPOINTMENT_PURPOSE: AppointmentPurpose = "talk";

export type Appointment = {
  id: number;
  purpose: string;
  purposeLabel: string;
  scheduledAt: string;
  note: string;
};

// A Map, not an object literal: a backend purpose such as "constructor" must not find
// something inherited.
const PURPOSE_LABELS: ReadonlyMap<string, string> = new Map([
  ["ship", "预约发货"],
  ["depart", "预约出车"],
  ["talk", "预约沟通"],
]);

export function purposeLabel(purpose: string): string {
  if (purpose === "") return "预约";
  return PURPOSE_LABELS.get(purpose) ?? purpose;
}

export function readAppointments(value: unknown): Appointment[] {
  return asObjectList(value).map((item) => {
    const purpose = asText(item.purpose);
    return {
      id: asNumber(item.id),
      purpose,
      purposeLabel: asText(item.purposeLabel) || purposeLabel(purpose),
      scheduledAt: asText(item.scheduledAt),
      note: asText(item.note),
    };
  });
}

export type AddressBookTab = "owner" | "driver";

/** Purposes offered on the address book's "司机" and "货主" tabs. */
export function bookingPurposes(tab: AddressBookTab): AppointmentPurpose[] {
  return tab === "driver" ? ["talk", "depart"] : ["talk", "ship"];
}

/**
 * The purpose a booking sends: the one chosen, while the tab still offers it; none when the tab
 * changed under the choice, so "记下预约" cannot send a purpose no longer shown.
 */
export function offeredPurpose(
  tab: AddressBookTab,
  chosen: AppointmentPurpose,
): AppointmentPurpose | null {
  return bookingPurposes(tab).includes(chosen) ? chosen : null;
}

export function bookingHint(tab: AddressBookTab): string {
  return tab === "driver"
    ? "约沟通，或约他什么时候能出车。到点前本机提醒。"
    : "约沟通，或约下次发货。到点前本机提醒。";
}

/** The datetime input's value as the agreed time, YYYY-MM-DD HH:MM. */
export function agreedTimeFromInput(value: string): string {
  return value.replace("T", " ");
}

/** The booked appointment's id; the current time stands in when the backend gives none. */
export function bookedAppointmentId(answer: unknown, nowMs: number): number {
  const id = asNumber(asObject(asObject(answer)?.appointment)?.id);
  return id !== 0 ? id : nowMs;
}

export function bookingNotice(notificationsAllowed: boolean): string {
  return notificationsAllowed
    ? "已记下预约，到点前 30 分钟本机提醒；日历文件已下载"
    : "已记下预约。请允许通知后，到点前才会本机提醒";
}

/** The calendar file's title for an appointment. */
export function appointmentEventTitle(label: string, contactName: string): string {
  return `${label} · ${contactName || "联系人"}`;
}
