import { useEffect, useMemo, useRef } from "react";

export type RequestTicket = { isLatest: () => boolean };

/**
 * Tickets for a screen's loads: only the newest is current, and none once the screen has gone,
 * so a slow answer never overwrites a newer one.
 */
export function useLatestRequest(): () => RequestTicket {
  const latest = useRef(0);
  const mounted = useRef(false);
  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);
  return useMemo(
    () => () => {
      const mine = ++latest.current;
      return { isLatest: () => mounted.current && latest.current === mine };
    },
    [],
  );
}
