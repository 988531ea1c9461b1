// From a parse result to the entry form, and from the form to the create request.
import { asObject } from "../../core/values";
import { readOrder } from "../orderRecord";
import type { ParseResult } from "../textParser/parseOrderText";

export type OrderForm = {
  contactName: string;
  contactPhone: string;
  origin: string;
  dest: string;
  cargoName: string;
  weightTons: string;
  vehicleType: string;
  vehicleLength: string;
  loadingTime: string;
  freightAmount: string;
  remark: string;
};

export const EMPTY_ORDER_FORM: OrderForm = {
  contactName: "",
  contactPhone: "",
  origin: "",
  dest: "",
  cargoName: "",
  weightTons: "",
  vehicleType: "",
  vehicleLength: "",
  loadingTime: "",
  freightAmount: "",
  remark: "",
};

export const NOTHING_RECOGNISED = "没认出内容。可以按模板写，也可以直接说姓名、电话和从哪到哪。";
export const REQUIRED_FIELDS_MISSING = "联系人、电话、出发地、目的地要填全";
export const CREATE_FAILED = "录入失败";

export type FillOutcome =
  | { kind: "error"; error: string }
  | { kind: "filled"; form: OrderForm; message: string; missed: string };

/** Every field is replaced, also by an empty value, so an old paste leaves nothing behind. */
export function fillFromParse(result: ParseResult): FillOutcome {
  if (result.isEmpty) return { kind: "error", error: NOTHING_RECOGNISED };
  const missed = result.missed ? `没放进格子的：${result.missed}` : "";
  return {
    kind: "filled",
    form: {
      contactName: result.name,
      contactPhone: result.phone,
      origin: result.origin,
      dest: result.dest,
      cargoName: result.cargo,
      weightTons: result.weight,
      vehicleType: result.vehicle,
      vehicleLength: result.length,
      loadingTime: result.time,
      freightAmount: result.freight,
      remark: result.remark,
    },
    message: `已填入${result.summary}。请再核对下面的格子。${missed}`,
    missed: result.missed,
  };
}

/** Leftovers the user wants on the order go to the end of the remark, where they stay editable. */
export function remarkWithLeftovers(remark: string, missed: string): string {
  return [remark.trim(), missed.trim()].filter((part) => part !== "").join(" ");
}

export type CreateOrderBody = {
  contactName: string;
  contactPhone: string;
  origin: string;
  dest: string;
  cargoName: string;
  vehicleType: string;
  vehicleLength: string;
  loadingTime: string;
  remark: string;
  weightTons?: number | null;
  freightAmount?: number | null;
};

/** Blank sends nothing; a value that is not a number is sent as null for the backend to refuse. */
function numberField(text: string): number | null | undefined {
  const trimmed = text.trim();
  if (trimmed === "") return undefined;
  const n = Number(trimmed);
  return Number.isFinite(n) ? n : null;
}

export function createOrderBody(form: OrderForm): CreateOrderBody {
  const body: CreateOrderBody = {
    contactName: form.contactName.trim(),
    contactPhone: form.contactPhone.replace(/\D/g, ""),
    origin: form.origin.trim(),
    dest: form.dest.trim(),
    cargoName: form.cargoName.trim(),
    vehicleType: form.vehicleType.trim(),
    vehicleLength: form.vehicleLength.trim(),
    loadingTime: form.loadingTime.trim(),
    remark: form.remark.trim(),
  };
  const weightTons = numberField(form.weightTons);
  if (weightTons !== undefined) body.weightTons = weightTons;
  const freightAmount = numberField(form.freightAmount);
  if (freightAmount !== undefined) body.freightAmount = freightAmount;
  return body;
}

/** The error text when the form cannot be sent yet, else undefined. */
export function createOrderError(form: OrderForm): string | undefined {
  const complete =
    form.contactPhone.replace(/\D/g, "").length >= 7 &&
    [form.contactName, form.origin, form.dest].every((text) => text.trim() !== "");
  return complete ? undefined : REQUIRED_FIELDS_MISSING;
}

/** The new order's id from the create answer; an answer without a readable order is a failure. */
export function createdOrderId(response: unknown): { id: number } | { error: string } {
  const order = readOrder(asObject(response)?.order);
  return order ? { id: order.id } : { error: CREATE_FAILED };
}
