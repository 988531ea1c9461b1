import { useEffect } from "react";
import { updateBusy, updateStatusLine, updateStore } from "../../update/updateState";
import { useUpdateState } from "../../update/useUpdateState";
import { MineCard } from "./MineCard";

/** The "检查更新" card: the shared update status and a manual check. */
export function UpdateCard() {
  const s = useUpdateState();
  useEffect(() => {
    void updateStore.loadLocalVersion();
  }, []);
  const failed = s.hint !== undefined && s.hintIsError && !s.checking;
  return (
    <MineCard
      title="检查更新"
      line={
        <p className={failed ? "mine-line mine-line-bad" : "mine-line"}>{updateStatusLine(s)}</p>
      }
      action={
        <button
          type="button"
          disabled={updateBusy(s)}
          onClick={() => void updateStore.checkForUpdate(true)}
        >
          {s.checking ? "检查中" : "检查"}
        </button>
      }
    />
  );
}
