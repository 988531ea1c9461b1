// The running program's version, until the shared update state takes over this line.
import { callHost } from "../host";
import { asObject, asText } from "../values";

/** The version name the host reports, or empty text when it cannot say. */
export async function fetchVersionName(): Promise<string> {
  try {
    return asText(asObject(await callHost("app_version", {}))?.name);
  } catch {
    return "";
  }
}

export function versionLine(name: string): string {
  return name ? `当前 ${name}` : "当前版本";
}
