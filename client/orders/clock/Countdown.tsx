import { useLayoutEffect, useMemo, useRef } from "react";
import { now } from "../../core/clock";
import { countdownTextFor, countdownToneFor, deadlineInstant } from "../deadline";
import { subscribeSecond } from "./secondTicker";

type CountdownProps = { deadlineAt: string; label: string; empty?: string; bad?: boolean };

/**
 * A deadline text that the shared clock rewrites in place each second: a tick touches only
 * these text nodes, never a React render of the list or the detail around them.
 */
export function Countdown({ deadlineAt, label, empty = "", bad = false }: CountdownProps) {
  const instant = useMemo(() => deadlineInstant(deadlineAt), [deadlineAt]);
  const ref = useRef<HTMLSpanElement>(null);

  useLayoutEffect(() => {
    const paint = () => {
      const element = ref.current;
      if (!element) return;
      const remaining = instant === undefined ? undefined : instant - now();
      const text = countdownTextFor(remaining, label) || empty;
      const className = `countdown countdown-${bad ? "bad" : countdownToneFor(remaining)}`;
      if (element.textContent !== text) element.textContent = text;
      if (element.className !== className) element.className = className;
    };
    paint();
    return subscribeSecond(paint);
  }, [instant, label, empty, bad]);

  return <span ref={ref} className="countdown" />;
}
