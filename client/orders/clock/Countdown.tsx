import { useSyncExternalStore } from "react";
import { countdownText, countdownTone } from "../deadline";
import { currentTick, subscribeSecond } from "./secondTicker";

type CountdownProps = { deadlineAt: string; label: string; empty?: string; bad?: boolean };

/** A deadline text that re-draws itself each second; nothing around it re-renders. */
export function Countdown({ deadlineAt, label, empty = "", bad = false }: CountdownProps) {
  useSyncExternalStore(subscribeSecond, currentTick);
  const text = countdownText(deadlineAt, label) || empty;
  const tone = bad ? "bad" : countdownTone(deadlineAt);
  return <span className={`countdown countdown-${tone}`}>{text}</span>;
}
