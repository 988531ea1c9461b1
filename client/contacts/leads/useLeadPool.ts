// The lead pool's loads: cached answers per channel, scope and phone, only the latest load
// owning the screen, and one late retry of an empty first list of open old-shipper leads.
import { useCallback, useEffect, useRef, useState } from "react";
import { apiRequest } from "../../core/api";
import { errorMessage } from "../../core/apiError";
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
  reload(): void;
};

const NO_COUNTS: LeadCounts = readLeadCounts(undefined);

export function useLeadPool(start: LeadStart): LeadPool {
  const [channel, setChannel] = useState(start.channel);
  const [scope, setScope] = useState<LeadScope>(start.scope);
  const [searchPhone, setSearchPhone] = useState("");
  const [answer, setAnswer] = useState<LeadsAnswer>({ channels: [], leads: [], counts: NO_COUNTS });
  const [loading, setLoading] = useState(false);
  const [error, setError] = useState("");
  const [arrivals, setArrivals] = useState(0);
  const [reloads, setReloads] = useState(0);
  const cache = useRef(new Map<string, LeadsAnswer>());
  const counter = useRef(0);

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
    let retryTimer: ReturnType<typeof setTimeout> | undefined;

    async function load(retry: boolean): Promise<void> {
      const mine = ++counter.current;
      setError("");
      try {
        const received = readLeadsAnswer(
          await apiRequest("GET", "/leads", { query: leadsQuery(channel, scope, searchPhone) }),
        );
        if (counter.current !== mine) return;
        cache.current.set(key, received);
        setAnswer(received);
        setArrivals((n) => n + 1);
        setLoading(false);
        const next = channelAfterLoad(channel, received.channels);
        if (next !== channel) {
          setChannel(next);
          return;
        }
        if (!retry && shouldRetryEmptyList(channel, scope, searchPhone, received.leads.length)) {
          retryTimer = setTimeout(() => {
            if (counter.current === mine) void load(true);
          }, EMPTY_LIST_RETRY_MS);
        }
      } catch (failure) {
        if (counter.current !== mine) return;
        setError(errorMessage(failure, "线索加载失败"));
        setLoading(false);
      }
    }

    void load(false);
    return () => clearTimeout(retryTimer);
  }, [channel, scope, searchPhone, reloads]);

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
