// Storing an order's shipper or driver in the address book.
import { asObject, asText } from "../../core/values";
import { phoneDigits } from "../contactNumber";
import type { Order } from "../orderRecord";
import { isVirtualNumber } from "../virtualNumber";

export type Party = "shipper" | "driver";

export const MIN_SAVE_DIGITS = 7;

export function driverNumber(order: Pick<Order, "assignedDriver" | "driverPhone">): string {
  return order.assignedDriver?.phone || order.driverPhone;
}

/** "存货主" needs a dial token; "存司机" needs a driver number. */
export function saveParties(
  order: Pick<Order, "contactDialToken" | "assignedDriver" | "driverPhone">,
): Party[] {
  const parties: Party[] = [];
  if (order.contactDialToken !== "") parties.push("shipper");
  if (driverNumber(order) !== "") parties.push("driver");
  return parties;
}

export function partyTitle(party: Party): string {
  return party === "shipper" ? "存货主" : "存司机";
}

export type ContactDraft = { name: string; phone: string; plate: string; hint: string };

export function readPreview(response: unknown): ContactDraft {
  const json = asObject(response) ?? {};
  return {
    name: asText(json.name),
    phone: asText(json.phone),
    plate: asText(json.plate),
    hint: asText(json.hint),
  };
}

export function draftWarning(draft: Pick<ContactDraft, "phone" | "hint">): string {
  return isVirtualNumber(draft.phone) ? "可能是虚拟号，过期后打不通，建议改成真号再存" : draft.hint;
}

export function canSave(phone: string): boolean {
  return phoneDigits(phone).length >= MIN_SAVE_DIGITS;
}

export function submitLabel(saving: boolean, phone: string): string {
  if (saving) return "保存中…";
  return isVirtualNumber(phone) ? "仍要保存" : "存入通讯录";
}

/** A shipper never carries a plate, whatever the preview proposed. */
export function saveBody(
  orderId: number,
  party: Party,
  draft: Pick<ContactDraft, "name" | "phone" | "plate">,
  deviceId: string,
): Record<string, unknown> {
  return {
    orderId,
    party,
    name: draft.name.trim(),
    phone: phoneDigits(draft.phone),
    plate: party === "driver" ? draft.plate.trim() : "",
    deviceId,
  };
}

export function savedNotice(response: unknown): string {
  return asText(asObject(response)?.message) || "已存入通讯录";
}
