// How much the user has done over four periods (GET "/me/work-done").
import { asNumber, asObject } from "../core/values";

export type WorkPeriod = "today" | "week" | "month" | "year";

export type WorkFigures = { leads: number; deals: number; corrections: number; total: number };

export type WorkDone = Record<WorkPeriod, WorkFigures>;

export const WORK_PERIODS: readonly { period: WorkPeriod; label: string }[] = [
  { period: "today", label: "今日" },
  { period: "week", label: "本周" },
  { period: "month", label: "本月" },
  { period: "year", label: "今年" },
];

function readFigures(value: unknown): WorkFigures {
  const x = asObject(value);
  return {
    leads: asNumber(x?.leads),
    deals: asNumber(x?.deals),
    corrections: asNumber(x?.corrections),
    total: asNumber(x?.total),
  };
}

export function readWorkDone(answer: unknown): WorkDone {
  const x = asObject(answer);
  return {
    today: readFigures(x?.today),
    week: readFigures(x?.week),
    month: readFigures(x?.month),
    year: readFigures(x?.year),
  };
}
