// Countdown to an order's deadline; deadline texts are Shanghai wall times.
import { now } from "../core/clock";

const SHANGHAI_OFFSET_MS = 8 * 60 * 60 * 1000;
const HOUR_MS = 60 * 60 * 1000;

export type CountdownTone = "bad" | "warn" | "plain";

function wallTimeText(text: string): string {
  return text
    .trim()
    .replace("T", " ")
    .replace(/\.\d+Z?$/, "")
    .slice(0, 19);
}

function field(part: string | undefined): number {
  return part === undefined || part.trim() === "" ? Number.NaN : Number(part);
}

/** The instant of a deadline text in epoch ms, or undefined when it reads as no date-time. */
export function deadlineInstant(text: string): number | undefined {
  const wall = wallTimeText(text);
  if (wall.length < 16) return undefined;
  const [date = "", time = "00:00:00"] = wall.split(" ");
  const [year, month, day] = date.split("-").map(field);
  const [hour, minute, second] = time.split(":");
  const parts = [year, month, day, field(hour), field(minute)];
  if (parts.some((n) => n === undefined || Number.isNaN(n))) return undefined;
  const seconds = second === undefined ? 0 : Number(second);
  const [y, mo, d, h, mi] = parts as number[];
  return Date.UTC(y, mo - 1, d, h, mi, Number.isNaN(seconds) ? 0 : seconds) - SHANGHAI_OFFSET_MS;
}

/** Milliseconds from now until the deadline, or undefined when the text is no date-time. */
export function remainingMs(text: string): number | undefined {
  const instant = deadlineInstant(text);
  return instant === undefined ? undefined : instant - now();
}

function two(n: number): string {
  return String(n).padStart(2, "0");
}

/** HH:MM:SS, with whole days in front ("2天 03:04:05") from 24 hours on. */
export function durationText(ms: number): string {
  const total = Math.max(0, Math.floor(ms / 1000));
  const days = Math.floor(total / 86400);
  const hours = Math.floor((total % 86400) / 3600);
  const clock = `${two(hours)}:${two(Math.floor((total % 3600) / 60))}:${two(total % 60)}`;
  return days > 0 ? `${days}天 ${clock}` : clock;
}

function withLabel(label: string, text: string): string {
  return label ? `${label} ${text}` : text;
}

/** The countdown text for a remaining time worked out beforehand (undefined: no date-time). */
export function countdownTextFor(remaining: number | undefined, label: string): string {
  if (remaining === undefined) return label;
  if (remaining <= 0) return withLabel(label, "已到期");
  return withLabel(label, durationText(remaining));
}

export function countdownToneFor(remaining: number | undefined): CountdownTone {
  if (remaining === undefined) return "plain";
  if (remaining <= 0) return "bad";
  return remaining < HOUR_MS ? "warn" : "plain";
}

export function countdownText(deadlineAt: string, label: string): string {
  return countdownTextFor(remainingMs(deadlineAt), label);
}

export function countdownTone(deadlineAt: string): CountdownTone {
  return countdownToneFor(remainingMs(deadlineAt));
}
