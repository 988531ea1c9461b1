// Loads the card of one lead; a reload keeps the card shown until the new one arrives.
import { useCallback, useEffect, useRef, useState } from "react";
import { errorMessage } from "../../core/apiError";
import { loadOldShipperCard } from "./loadOldShipperCard";
import type { OldShipperCard } from "./oldShipperCard";

export type CardLoad = {
  card: OldShipperCard | undefined;
  loadError: string;
  reload(): Promise<void>;
};

export function useOldShipperCard(leadId: number): CardLoad {
  const [card, setCard] = useState<OldShipperCard>();
  const [loadError, setLoadError] = useState("");
  const latest = useRef(0);

  const reload = useCallback(async () => {
    const mine = ++latest.current;
    try {
      const loaded = await loadOldShipperCard(leadId);
      if (latest.current !== mine) return;
      if (!loaded) throw new Error("");
      setCard(loaded);
      setLoadError("");
    } catch (failure) {
      if (latest.current === mine) setLoadError(errorMessage(failure, "卡片加载失败"));
    }
  }, [leadId]);

  useEffect(() => {
    void reload();
    return () => {
      latest.current += 1;
    };
  }, [reload]);

  return { card, loadError, reload };
}
