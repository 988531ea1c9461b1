// The Assignment dialog's rules: choices, kept files, validation, upload order and the request.
import { phoneDigits } from "../contactNumber";

export type TradeChannel = "offline" | "online_third";
export type OnlinePlatform = "manbang" | "huolala" | "yidabao" | "other";

export const TRADE_CHANNELS: readonly { key: TradeChannel; label: string }[] = [
  { key: "offline", label: "线下交易" },
  { key: "online_third", label: "第三方线上" },
];

export const ONLINE_PLATFORMS: readonly { key: OnlinePlatform; label: string }[] = [
  { key: "manbang", label: "运满满" },
  { key: "huolala", label: "货拉拉" },
  { key: "yidabao", label: "易达宝" },
  { key: "other", label: "其他" },
];

export type ImageKind = { key: string; label: string; max: number };

/** Optional images; the key is both the upload purpose and the key in `extraImages`. */
export const IMAGE_KINDS: readonly ImageKind[] = [
  { key: "id_card_front", label: "身份证正面", max: 1 },
  { key: "id_card_back", label: "身份证反面", max: 1 },
  { key: "portrait", label: "司机人像", max: 6 },
  { key: "cargo", label: "货源图片", max: 6 },
  { key: "road_transport", label: "道路运输证", max: 1 },
  { key: "qualification", label: "从业资格证", max: 1 },
];

export function imageKindLabel(kind: ImageKind): string {
  return kind.max > 1 ? `${kind.label}（最多 ${kind.max} 张）` : kind.label;
}

/** Only the first files of a selection count, as many as the kind takes. */
export function keptFiles<T>(kind: ImageKind, chosen: readonly T[]): T[] {
  return chosen.slice(0, kind.max);
}

export type AssignmentForm = {
  phone: string;
  name: string;
  plate: string;
  tradeChannel: TradeChannel;
  onlinePlatform: OnlinePlatform;
  onlinePlatformOther: string;
  platformOrderNo: string;
  shipperPrice: string;
  driverPrice: string;
};

export function assignmentForm(
  seed: { phone: string; name: string; plate: string } | null,
): AssignmentForm {
  return {
    phone: seed?.phone ?? "",
    name: seed?.name ?? "",
    plate: seed?.plate ?? "",
    tradeChannel: "offline",
    onlinePlatform: "manbang",
    onlinePlatformOther: "",
    platformOrderNo: "",
    shipperPrice: "",
    driverPrice: "",
  };
}

export const DETAILS_MISSING = "电话、姓名、货主价、司机价要填全";
export const LICENCES_MISSING = "行驶证和驾驶证都要上传";
export const ASSIGN_FAILED = "配车失败";

/** A price typed with blanks around it still counts; nothing at or below 0 does. */
function price(text: string): number | undefined {
  const trimmed = text.trim();
  const n = trimmed === "" ? NaN : Number(trimmed);
  return Number.isFinite(n) && n > 0 ? n : undefined;
}

/** The validation text for the form and the two licences, or undefined when it can be sent. */
export function assignmentError(form: AssignmentForm, licences: [unknown, unknown]) {
  const complete =
    phoneDigits(form.phone).length >= 7 &&
    form.name.trim() !== "" &&
    price(form.shipperPrice) !== undefined &&
    price(form.driverPrice) !== undefined;
  if (!complete) return DETAILS_MISSING;
  if (!licences[0] || !licences[1]) return LICENCES_MISSING;
  return undefined;
}

export type PlannedUpload<T> = { purpose: string; label: string; file: T };

/** Licences first, then every kept image in kind order: the order of the uploads, one by one. */
export function uploadPlan<T>(
  vehicleLicence: T,
  driverLicence: T,
  images: Readonly<Record<string, readonly T[]>>,
): PlannedUpload<T>[] {
  return [
    { purpose: "vehicle_license", label: "行驶证", file: vehicleLicence },
    { purpose: "driver_license", label: "驾驶证", file: driverLicence },
    ...IMAGE_KINDS.flatMap((kind) =>
      keptFiles(kind, images[kind.key] ?? []).map((file) => ({
        purpose: kind.key,
        label: kind.label,
        file,
      })),
    ),
  ];
}

export type UploadedImage = { purpose: string; key: string };

/** The assign-driver request: many-file kinds as arrays in selection order, others as one key. */
export function assignmentBody(form: AssignmentForm, uploaded: readonly UploadedImage[]) {
  const keysOf = (purpose: string) =>
    uploaded.filter((u) => u.purpose === purpose).map((u) => u.key);
  const extraImages: Record<string, string | string[]> = {};
  for (const kind of IMAGE_KINDS) {
    const keys = keysOf(kind.key);
    if (keys.length > 0) extraImages[kind.key] = kind.max > 1 ? keys : keys[0];
  }
  const online = form.tradeChannel === "online_third";
  const platform = online ? form.onlinePlatform : "";
  return {
    phone: phoneDigits(form.phone),
    name: form.name.trim(),
    plate: form.plate.trim(),
    vehicleLicenseUrl: keysOf("vehicle_license")[0] ?? "",
    driverLicenseUrl: keysOf("driver_license")[0] ?? "",
    extraImages,
    source: "manual",
    tradeChannel: form.tradeChannel,
    onlinePlatform: platform,
    onlinePlatformOther: platform === "other" ? form.onlinePlatformOther.trim() : "",
    platformOrderNo: form.platformOrderNo.trim(),
    shipperPrice: price(form.shipperPrice) ?? 0,
    driverPrice: price(form.driverPrice) ?? 0,
  };
}
