import { CARE_KEY } from "../storageKeys";

/** Mirrors the stored larger-text choice on the document root. */
export function applyCareSetting(): void {
  const care = localStorage.getItem(CARE_KEY) === "1" ? "1" : "0";
  document.documentElement.setAttribute("care", care);
}
