// The countdown until a lead is taken back or returns to the pool.
import { wallClockInstant } from "../wallClock";

export type ReclaimCountdown = {
  title: string;
  figure: string;
  footer: string;
  tone: "warn" | "bad";
};

const TEXTS = {
  pool: {
    title: "回到线索池",
    due: "即将回到线索池",
    footer: "再跟进一次会重新计算 15 天",
  },
  hold: {
    title: "未反馈收回",
    due: "即将收回",
    footer: "不反馈就收回，收回后不再分给你",
  },
} as const;

const DAY_SECONDS = 24 * 60 * 60;

/** Time left until `reclaimAt` (Shanghai time, with seconds); null when it is shorter. */
export function reclaimTimeLeft(reclaimAt: string, nowMs: number): number | null {
  const cut = reclaimAt.trim().replace("T", " ").slice(0, 19);
  if (cut.length < 19) return null;
  const instant = wallClockInstant(cut);
  return instant === null ? null : instant - nowMs;
}

function twoDigits(n: number): string {
  return String(n).padStart(2, "0");
}

/** Whole seconds as HH:MM:SS, with "N天 " in front from 24 hours on. */
export function countdownFigure(ms: number): string {
  const total = Math.floor(ms / 1000);
  const days = Math.floor(total / DAY_SECONDS);
  const rest = total % DAY_SECONDS;
  const clock = [Math.floor(rest / 3600), Math.floor((rest % 3600) / 60), rest % 60]
    .map(twoDigits)
    .join(":");
  return days > 0 ? `${days}天 ${clock}` : clock;
}

/** The countdown of a lead or card, or null when it shows none. */
export function reclaimCountdown(
  reclaimKind: string,
  reclaimAt: string,
  nowMs: number,
): ReclaimCountdown | null {
  if (reclaimKind !== "pool" && reclaimKind !== "hold") return null;
  const left = reclaimTimeLeft(reclaimAt, nowMs);
  if (left === null) return null;
  const texts = TEXTS[reclaimKind];
  return left <= 0
    ? { title: texts.title, figure: texts.due, footer: texts.footer, tone: "bad" }
    : { title: texts.title, figure: countdownFigure(left), footer: texts.footer, tone: "warn" };
}
