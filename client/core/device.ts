// Host commands tied to this computer: its identity and saving exported text.
import { callHost } from "./host";
import { asObject, asText } from "./values";

export type DeviceProfile = { id: string; name: string };

/** Fetched afresh every time: the host owns the identity. */
export async function getDeviceProfile(): Promise<DeviceProfile> {
  const profile = asObject(await callHost("device_profile", {})) ?? {};
  return { id: asText(profile.id), name: asText(profile.name) };
}

/** True when the user saved the file, false when the dialog was cancelled. */
export async function saveTextFile(defaultName: string, contents: string): Promise<boolean> {
  return (await callHost("save_text_file", { defaultName, contents })) === true;
}
