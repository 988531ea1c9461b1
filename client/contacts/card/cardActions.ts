// The backend calls behind the contact card's buttons. Each yields what the card shows next
// and throws the call's ApiError when the backend refuses.
import { apiRequest } from "../../core/api";
import { ApiError } from "../../core/apiError";
import { getDeviceProfile } from "../../core/device";
import { writeClipboardText, type ClipboardWrite } from "../platform/clipboard";
import { postWithDevice } from "../contactApi";
import {
  contactUpdateBody,
  copiedNotice,
  dialDigits,
  readContactSave,
  type ContactForm,
  type ContactSaveOutcome,
} from "../contactCard";
import { readFollowUpAnswer, type ContactFollowUp } from "../contactDetail";

export async function saveContact(id: number, form: ContactForm): Promise<ContactSaveOutcome> {
  const { id: deviceId } = await getDeviceProfile();
  const body = contactUpdateBody(id, form, deviceId);
  return readContactSave(await apiRequest("POST", "/contacts/update", { body }));
}

/** Fetches the real number and copies its digits; yields the success notice. */
export async function copyNumber(
  id: number,
  write: ClipboardWrite = writeClipboardText,
): Promise<string> {
  const dialled = dialDigits(await postWithDevice("/contacts/dial", { id }));
  if ("error" in dialled) throw new ApiError(0, dialled.error);
  if (!(await write(dialled.digits))) throw new ApiError(0, "");
  return copiedNotice(dialled.digits);
}

export async function addFollowUp(id: number, content: string): Promise<ContactFollowUp[]> {
  return readFollowUpAnswer(
    await postWithDevice("/contacts/follow-ups", { id, content: content.trim() }),
  );
}
