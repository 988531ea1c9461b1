import { useEffect, useState } from "react";
import { apiRequest } from "../core/api";
import { useLatestLoad, useScreenScope } from "../core/screen/hooks";
import { NO_BADGES, readBadges, type BadgeCounts } from "./badges";

export const BADGE_POLL_MS = 30_000;

/** Polls the badge counts while the shell is shown, starting over when the token changes. */
export function useBadgePoll(token: string): BadgeCounts {
  const [counts, setCounts] = useState(NO_BADGES);
  const scope = useScreenScope();
  // A newer poll replaces an older one still on its way; nothing lands after the shell is gone.
  const { start, drop } = useLatestLoad();

  useEffect(() => {
    let stop = () => {};
    const poll = () => {
      stop = scope.after(BADGE_POLL_MS, poll);
      // A failed poll keeps the last counts; the next one runs on time.
      void start(() => apiRequest("GET", "/me/badges"), {
        done: (answer) => setCounts(readBadges(answer)),
      });
    };
    poll();
    return () => {
      stop();
      drop();
    };
  }, [scope, start, drop, token]);

  return counts;
}
