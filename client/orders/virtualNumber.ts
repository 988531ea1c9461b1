// Relay numbers expire; the user is warned before storing one as a contact's number.

const VIRTUAL_MOBILE_PREFIXES = ["162", "165", "167", "170", "171"];

export function isVirtualNumber(phone: string): boolean {
  const digits = phone.replace(/\D/g, "");
  if (digits.length < 7) return false;
  if (digits.startsWith("400") || digits.startsWith("800") || digits.length > 11) return true;
  return (
    digits.length === 11 && VIRTUAL_MOBILE_PREFIXES.some((prefix) => digits.startsWith(prefix))
  );
}

/** What the phone input keeps of a typed or pasted number: a mask stays visible as a mask. */
export function phoneInputDigits(typed: string): string {
  return typed.replace(/[^\d*＊•]/g, "").slice(0, 16);
}
