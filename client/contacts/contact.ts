// The Contact record: a shipper or driver in a user's address book.
import { asFlag, asNumber, asObject, asObjectList, asText } from "../core/values";

export type ContactKind = "owner" | "driver";

export type Contact = {
  id: number;
  kind: string;
  name: string;
  phone: string;
  phoneMasked: string;
  plate: string;
  note: string;
  ownerEmployeeId: number;
  ownerName: string;
  intakeLabel: string;
  lastFollowAt: string;
  followStale: boolean;
  phonePending: boolean;
};

/** A Contact, or undefined for anything without a positive id. */
export function readContact(value: unknown): Contact | undefined {
  const x = asObject(value);
  const id = asNumber(x?.id);
  if (!x || id <= 0) return undefined;
  return {
    id,
    kind: asText(x.kind),
    name: asText(x.name),
    phone: asText(x.phone),
    phoneMasked: asText(x.phoneMasked),
    plate: asText(x.plate),
    note: asText(x.note),
    ownerEmployeeId: asNumber(x.ownerEmployeeId),
    ownerName: asText(x.ownerName),
    intakeLabel: asText(x.intakeLabel) || "自己录入",
    lastFollowAt: asText(x.lastFollowAt),
    followStale: asFlag(x.followStale),
    phonePending: asFlag(x.phonePending),
  };
}

export function readContacts(value: unknown): Contact[] {
  return asObjectList(value).flatMap((item) => readContact(item) ?? []);
}

export function contactDisplayName(contact: Pick<Contact, "name">): string {
  return contact.name || "未命名";
}

export function contactKindLabel(kind: string): string {
  return kind === "driver" ? "司机" : "货主";
}
