// The answer of the contact detail call, and the follow-ups it carries.
import { asNumber, asObject, asObjectList, asText } from "../core/values";
import { readAppointments, type Appointment } from "./appointments/appointment";
import { readContact, type Contact } from "./contact";

export type PhoneChange = {
  status: "pending" | "rejected";
  oldPhone: string;
  newPhone: string;
  reviewNote: string;
};

export type ContactFollowUp = { id: number; content: string; createdAt: string };

export type ContactDetail = {
  item: Contact | undefined;
  phoneChange: PhoneChange | undefined;
  followUps: ContactFollowUp[];
  appointments: Appointment[];
};

/** Only a pending or rejected change is shown; an approved one is history. */
export function readPhoneChange(value: unknown): PhoneChange | undefined {
  const x = asObject(value);
  const status = asText(x?.status);
  if (!x || (status !== "pending" && status !== "rejected")) return undefined;
  return {
    status,
    oldPhone: asText(x.oldPhone),
    newPhone: asText(x.newPhone),
    reviewNote: asText(x.reviewNote),
  };
}

export function readFollowUps(value: unknown): ContactFollowUp[] {
  return asObjectList(value).map((item) => ({
    id: asNumber(item.id),
    content: asText(item.content),
    createdAt: asText(item.createdAt),
  }));
}

export function readContactDetail(answer: unknown): ContactDetail {
  const x = asObject(answer);
  return {
    item: readContact(x?.item),
    phoneChange: readPhoneChange(x?.phoneChange),
    followUps: readFollowUps(x?.followUps),
    appointments: readAppointments(x?.appointments),
  };
}

/** The list after adding a follow-up: `followUps`, or `items` when that is absent or null. */
export function readFollowUpAnswer(answer: unknown): ContactFollowUp[] {
  const x = asObject(answer);
  return readFollowUps(x?.followUps ?? x?.items);
}

/** The phone change banner: "新号码待审核" or "电话修改被驳回", the numbers and the review note. */
export function phoneChangeBanner(change: PhoneChange): { text: string; tone: "warn" | "bad" } {
  const head = change.status === "rejected" ? "电话修改被驳回" : "新号码待审核";
  const note = change.reviewNote ? ` · ${change.reviewNote}` : "";
  return {
    text: `${head}：${change.oldPhone} → ${change.newPhone}${note}`,
    tone: change.status === "rejected" ? "bad" : "warn",
  };
}
