import { useSyncExternalStore } from "react";
import { reclaimCountdown } from "./reclaimCountdown";
import type { SecondClock } from "./secondClock";
import "./leads.css";

type ReclaimCountdownTextProps = {
  reclaimKind: string;
  reclaimAt: string;
  clock: SecondClock;
  size: "small" | "large";
};

/** The only part of a lead that follows the clock, so a tick repaints these few nodes. */
export function ReclaimCountdownText({
  reclaimKind,
  reclaimAt,
  clock,
  size,
}: ReclaimCountdownTextProps) {
  const nowMs = useSyncExternalStore(clock.subscribe, clock.now);
  const countdown = reclaimCountdown(reclaimKind, reclaimAt, nowMs);
  if (!countdown) return null;
  return (
    <div className={`reclaim reclaim-${size} reclaim-${countdown.tone}`}>
      <span className="reclaim-title">{countdown.title}</span>
      <span className="reclaim-figure">{countdown.figure}</span>
      <span className="reclaim-footer">{countdown.footer}</span>
    </div>
  );
}
