// The filters of the order list and the query fields they send.
import { dateRangeFor } from "../../core/time";
import type { TabKey } from "./orderTabs";

export type DatePreset = "all" | "today" | "week" | "month" | "custom";

export const DATE_PRESETS: readonly { key: DatePreset; label: string }[] = [
  { key: "all", label: "全部日期" },
  { key: "today", label: "今天" },
  { key: "week", label: "近7天" },
  { key: "month", label: "本月" },
  { key: "custom", label: "自定义" },
];

export type ListFilters = {
  search: string;
  dest: string;
  preset: DatePreset;
  customFrom: string;
  customTo: string;
  onlyMine: boolean;
};

export const EMPTY_FILTERS: ListFilters = {
  search: "",
  dest: "",
  preset: "all",
  customFrom: "",
  customTo: "",
  onlyMine: false,
};

const MAX_TEXT_CHARS = 32;
const MIN_PHONE_DIGITS = 3;

/** First characters by code point, so a cut never splits a character in two. */
function firstChars(text: string, count: number): string {
  return [...text].slice(0, count).join("");
}

/** A single filled date gives a one-day range; reversed dates are swapped. */
export function customRange(from: string, to: string): { from: string; to: string } {
  const a = from || to;
  const b = to || from;
  if (a === "" || b === "") return { from: "", to: "" };
  return a <= b ? { from: a, to: b } : { from: b, to: a };
}

function presetRange(filters: ListFilters): { from: string; to: string } {
  if (filters.preset === "custom") return customRange(filters.customFrom, filters.customTo);
  return dateRangeFor(filters.preset);
}

/** The query of GET /orders for a tab and the filters; empty fields are left out. */
export function listQuery(tab: TabKey, filters: ListFilters): Record<string, string> {
  const query: Record<string, string> = { tab };
  const phone = filters.search.replace(/\D/g, "");
  if (phone.length >= MIN_PHONE_DIGITS) query.phone = phone;
  const q = firstChars(filters.search.trim(), MAX_TEXT_CHARS);
  if (q !== "") query.q = q;
  const dest = firstChars(filters.dest.trim(), MAX_TEXT_CHARS);
  if (dest !== "") query.dest = dest;
  const { from, to } = presetRange(filters);
  if (from !== "") query.from = from;
  if (to !== "") query.to = to;
  if (filters.onlyMine) query.entry = "self";
  return query;
}
