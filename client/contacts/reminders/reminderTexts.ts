// Keys, titles and bodies of the two kinds of local reminder. A key ends with the agreed
// time, so the same booking made twice replaces itself and a new time adds a reminder.

export const LEAD_REMINDER_ADVANCE_MINUTES = 30;
export const CONTACT_REMINDER_ADVANCE_MINUTES = 30;

export type ReminderText = { key: string; title: string; body: string };

export function leadReminderText(
  leadId: number,
  name: string,
  at: string,
  note: string,
): ReminderText {
  const body = [at.trim(), note.trim()].filter((part) => part !== "").join(" · ");
  return {
    key: `lead:${leadId}:${at}`,
    title: `约定发货 · ${name.trim() || "货主"}`,
    body: body || "到点前联系货主",
  };
}

export function contactReminderText(
  appointmentId: number,
  name: string,
  purposeLabel: string,
  at: string,
): ReminderText {
  return {
    key: `contact:${appointmentId}:${at}`,
    title: `${purposeLabel} · ${name.trim() || "联系人"}`,
    body: at || "到点前联系",
  };
}

/** Prefix shared by every reminder of one appointment (12 must not match 123). */
export function contactReminderPrefix(appointmentId: number): string {
  return `contact:${appointmentId}:`;
}
