// Loads the card of one lead (the card is keyed by the lead); a reload keeps the card shown
// until the new one arrives, and only the latest load's answer or failure lands.
import { useCallback, useEffect, useState } from "react";
import { errorMessage } from "../../core/apiError";
import { useLatestLoad } from "../../core/screen/hooks";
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
  const { start } = useLatestLoad();

  const reload = useCallback(
    () =>
      start(
        async () => {
          const loaded = await loadOldShipperCard(leadId);
          if (!loaded) throw new Error("");
          return loaded;
        },
        {
          done: (loaded) => {
            setCard(loaded);
            setLoadError("");
          },
          failed: (failure) => setLoadError(errorMessage(failure, "卡片加载失败")),
        },
      ),
    [start, leadId],
  );

  useEffect(() => {
    void reload();
  }, [reload]);

  return { card, loadError, reload };
}
