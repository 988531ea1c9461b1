import { CARE_KEY } from "../../core/storageKeys";

/** Mirrors the stored larger-text choice on the document root. */
export function applyCareSetting(): void {
  const care = localStorage.getItem(CARE_KEY) === "1" ? "1" : "0";
  document.documentElement.setAttribute("care", care);
}

export function careSettingOn(): boolean {
  return localStorage.getItem(CARE_KEY) === "1";
}

/** Stores the larger-text choice and switches the whole UI at once. */
export function storeCareSetting(on: boolean): void {
  const care = on ? "1" : "0";
  localStorage.setItem(CARE_KEY, care);
  document.documentElement.setAttribute("care", care);
}
