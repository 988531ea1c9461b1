// Which contact number the order detail shows, and how it asks for a hidden one.
import { errorMessage } from "../core/apiError";
import { asObject, asText } from "../core/values";
import type { Order } from "./orderRecord";

export const MIN_PHONE_DIGITS = 7;

export type RevealRequest = {
  dialToken: string;
  purpose: "assign";
  party: "shipper" | "driver";
  orderId: number;
  displayName: string;
};

export type ContactNumberPlan =
  { kind: "show"; number: string } | { kind: "reveal"; request: RevealRequest } | { kind: "none" };

type ContactFields = Pick<
  Order,
  "id" | "phoneVisible" | "contactPhone" | "contactDialToken" | "contactName" | "shipperName"
>;

/** A visible, unmasked number is shown as is; otherwise the dial token is exchanged for it. */
export function contactNumberPlan(order: ContactFields): ContactNumberPlan {
  if (order.phoneVisible && !isMaskedNumber(order.contactPhone)) {
    return { kind: "show", number: order.contactPhone };
  }
  if (order.contactDialToken === "") return { kind: "none" };
  return {
    kind: "reveal",
    request: {
      dialToken: order.contactDialToken,
      purpose: "assign",
      party: "shipper",
      orderId: order.id,
      displayName: order.contactName || order.shipperName || "货主",
    },
  };
}

const MASK = /[*＊•]/;

/** A masked number ("138****0000") is no number: its digits are never dialled, sent or saved. */
export function isMaskedNumber(phone: string): boolean {
  return MASK.test(phone);
}

/** The digits of a number; none for a masked one, which would otherwise read as a shorter number. */
export function phoneDigits(phone: string): string {
  return isMaskedNumber(phone) ? "" : phone.replace(/\D/g, "");
}

/** The digits of a revealed number, or undefined when too few to dial. */
export function usablePhoneDigits(phone: string): string | undefined {
  const digits = phoneDigits(phone);
  return digits.length >= MIN_PHONE_DIGITS ? digits : undefined;
}

/** The real number of a reveal answer (`phone`), kept as digits; undefined when too few. */
export function revealedNumber(response: unknown): string | undefined {
  return usablePhoneDigits(asText(asObject(response)?.phone));
}

/** After a failed reveal the cell falls back to the number as received; the notice says why. */
export function contactRevealFailure(
  order: Pick<Order, "contactPhone">,
  error: unknown,
): { shown: string; notice: string } {
  return {
    shown: order.contactPhone || "号码加载失败",
    notice: errorMessage(error, "货主号码加载失败"),
  };
}

export function numberCellText(shown: string, order: Pick<Order, "contactDialToken">): string {
  if (shown) return shown;
  return order.contactDialToken ? "号码加载中" : "接单后显示";
}

/** Only a real (unmasked) number gets a copy button. */
export function isCopyableNumber(shown: string): boolean {
  return shown !== "" && !isMaskedNumber(shown);
}
