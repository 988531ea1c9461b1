import { useLayoutEffect, useRef } from "react";

/**
 * A ref holding the value of the last commit, for listeners and timers set up once. It is set in
 * the commit itself (a layout effect): an event landing between the commit and the passive effects
 * would otherwise reach the value of the screen drawn before.
 */
export function useLatest<T>(value: T): { readonly current: T } {
  const ref = useRef(value);
  useLayoutEffect(() => {
    ref.current = value;
  });
  return ref;
}
