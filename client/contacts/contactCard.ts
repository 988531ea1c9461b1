// Outcomes of the contact card's actions that the card shows as text.
import { asObject, asText } from "../core/values";
import { readContact, type Contact } from "./contact";

export type ContactForm = { name: string; phone: string; plate: string; note: string };

export function formFromContact(contact: Contact): ContactForm {
  return { name: contact.name, phone: contact.phone, plate: contact.plate, note: contact.note };
}

/**
 * The form once a fresher copy of the contact arrives: the fields edited since `opened` keep what
 * was typed, the others take the fresh values.
 */
export function rebaseForm(opened: ContactForm, edited: ContactForm, fresh: Contact): ContactForm {
  const next = formFromContact(fresh);
  for (const field of Object.keys(next) as (keyof ContactForm)[])
    if (edited[field] !== opened[field]) next[field] = edited[field];
  return next;
}

/** The update body: all four fields trimmed (a shipper's stored plate goes back unchanged). */
export function contactUpdateBody(id: number, form: ContactForm, deviceId: string) {
  return {
    id,
    name: form.name.trim(),
    phone: form.phone.trim(),
    plate: form.plate.trim(),
    note: form.note.trim(),
    deviceId,
  };
}

export type ContactSaveOutcome = { contact: Contact | undefined; notice: string };

export function readContactSave(answer: unknown): ContactSaveOutcome {
  const x = asObject(answer);
  const message = asText(x?.message);
  const notice =
    message !== ""
      ? message
      : x?.phonePending === true
        ? "修改电话要后台审核。通过之前，列表仍用现在的号码。"
        : "已保存";
  return { contact: readContact(x?.item), notice };
}

const MIN_DIAL_DIGITS = 7;

/** The digits of the dial answer's phone, or the refusal when fewer than 7 remain. */
export function dialDigits(answer: unknown): { digits: string } | { error: "获取号码失败" } {
  const digits = asText(asObject(answer)?.phone).replace(/\D/g, "");
  return digits.length < MIN_DIAL_DIGITS ? { error: "获取号码失败" } : { digits };
}

export function copiedNotice(digits: string): string {
  return `号码已复制：${digits}`;
}
