import { useEffect } from "react";
import { useLatest } from "../../core/useLatest";

export const IDLE_LOCK_MS = 300_000;

const ACTIVITY_EVENTS = ["mousemove", "mousedown", "keydown", "wheel", "touchstart", "scroll"];

/** While active, calls onIdle after IDLE_LOCK_MS without input; any input starts the wait over. */
export function useIdleTimer(active: boolean, onIdle: () => void): void {
  const idleRef = useLatest(onIdle);

  useEffect(() => {
    if (!active) return;
    let timer = window.setTimeout(() => idleRef.current(), IDLE_LOCK_MS);
    const restart = () => {
      window.clearTimeout(timer);
      timer = window.setTimeout(() => idleRef.current(), IDLE_LOCK_MS);
    };
    const options = { capture: true, passive: true };
    for (const name of ACTIVITY_EVENTS) window.addEventListener(name, restart, options);
    return () => {
      window.clearTimeout(timer);
      for (const name of ACTIVITY_EVENTS) window.removeEventListener(name, restart, options);
    };
  }, [active, idleRef]);
}
