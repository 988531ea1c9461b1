// The lead pool's loads: cached answers per channel, scope and phone, only the latest load
// owning the screen, and one late retry of an empty first list of open old-shipper leads.
import { useCallback, useEffect, useRef, useState } from "react";
import { apiRequest } from "../../core/api";
import { errorMessage } from "../../core/apiError";
import { useLatestLoad, useScreenScope } from "../../core/screen/hooks";
import type { Lead } from "./lead";
import { channelAfterLoad, type LeadChannel } from "./leadChannel";
import { readLeadCounts, type LeadCounts, type LeadScope } from "./leadScope";
import { EMPTY_LIST_RETRY_MS, leadsCacheKey, leadsQuery, shouldRetryEmptyList } from "./leadSearch";
import { readLeadsAnswer, type LeadsAnswer } from "./leadsAnswer";
import type { LeadStart } from "./leadStart";

export type LeadPool = {
  channel: string;
  scope: LeadScope;
  searchPhone: string;
  channels: LeadChannel[];
  leads: Lead[];
  counts: LeadCounts;
  loading: boolean;
  error: string;
  /** Bumped whenever a list arrives, so the screen can select the started lead again. */
  arrivals: number;
  setChannel(channel: string): void;
  setScope(scope: LeadScope): void;
  setSearchPhone(phone: string): void;
  setError(text: string): void;
  /** Loads the channel, scope and phone shown when it runs. */
  reload(): void;
};

const NO_COUNTS: LeadCounts = readLeadCounts(undefined);

export function useLeadPool(start: LeadStart): LeadPool {
  const [channel, setChannel] = useState(start.channel);
  const [scope, setScope] = useState<LeadScope>(start.scope);
  const [searchPhone, setSearchPhone] = useState("");
  const [answer, setAnswer] = useState<LeadsAnswer>({ channels: [], leads: [], counts: NO_COUNTS });
  // The loading state of the list: shown only for a key with nothing cached.
  const [loading, setLoading] = useState(false);
  const [error, setError] = useState("");
  const [arrivals, setArrivals] = useState(0);
  const [reloads, setReloads] = useState(0);
  const cache = useRef(new Map<string, LeadsAnswer>());
  const { start: startLoad } = useLatestLoad();
  const scopeOfScreen = useScreenScope();

  useEffect(() => {
    const key = leadsCacheKey(channel, scope, searchPhone);
    const cached = cache.current.get(key);
    if (cached) {
      setAnswer(cached);
      setLoading(false);
    } else {
      setAnswer((shown) => ({ ...shown, leads: [] }));
      setLoading(true);
    }
    // A newer load (this effect running again) or leaving the screen cancels the retry.
    let cancelRetry = () => {};

    function load(retry: boolean): Promise<void> {
      setError("");
      const query = leadsQuery(channel, scope, searchPhone);
      return startLoad(async () => readLeadsAnswer(await apiRequest("GET", "/leads", { query })), {
        done: (received) => {
          cache.current.set(key, received);
          setAnswer(received);
          setArrivals((n) => n + 1);
          setLoading(false);
          const next = channelAfterLoad(channel, received.channels);
          if (next !== channel) return setChannel(next);
          if (!retry && shouldRetryEmptyList(channel, scope, searchPhone, received.leads.length))
            cancelRetry = scopeOfScreen.after(EMPTY_LIST_RETRY_MS, () => void load(true));
        },
        failed: (failure) => {
          setError(errorMessage(failure, "线索加载失败"));
          setLoading(false);
        },
      });
    }

    void load(false);
    return () => cancelRetry();
  }, [channel, scope, searchPhone, reloads, startLoad, scopeOfScreen]);

  const reload = useCallback(() => setReloads((n) => n + 1), []);

  return {
    channel,
    scope,
    searchPhone,
    channels: answer.channels,
    leads: answer.leads,
    counts: answer.counts,
    loading,
    error,
    arrivals,
    setChannel,
    setScope,
    setSearchPhone,
    setError,
    reload,
  };
}
