import { useEffect, useState } from "react";
import { apiRequest } from "../core/api";
import { NO_BADGES, readBadges, type BadgeCounts } from "./badges";

export const BADGE_POLL_MS = 30_000;

/** Polls the badge counts while mounted, starting over when the token changes. */
export function useBadgePoll(token: string): BadgeCounts {
  const [counts, setCounts] = useState(NO_BADGES);

  useEffect(() => {
    let alive = true;
    const poll = () => {
      apiRequest("GET", "/me/badges").then(
        (answer) => {
          if (alive) setCounts(readBadges(answer));
        },
        // A failed poll keeps the last counts; the next one runs on time.
        () => undefined,
      );
    };
    poll();
    const timer = window.setInterval(poll, BADGE_POLL_MS);
    return () => {
      alive = false;
      window.clearInterval(timer);
    };
  }, [token]);

  return counts;
}
