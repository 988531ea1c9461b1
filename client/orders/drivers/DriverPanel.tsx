import { useState } from "react";
import { errorMessage } from "../../core/apiError";
import { saveTextFile } from "../../core/device";
import { Banner, type BannerTone } from "../../core/ui/Banner";
import type { Order } from "../orderRecord";
import type { DriverSeed } from "./AssignmentDialog";
import { groupDrivers } from "./driverCard";
import {
  displayedNumber,
  driverKey,
  isRealNumber,
  type DriverRecommendation,
} from "./driverRecords";
import { driversCsv, driversCsvFileName } from "./driversCsv";
import { revealDriverNumber } from "./revealDriverNumber";
import { rememberNumber } from "./revealedNumbers";
import { RecommendedDriverCard } from "./RecommendedDriverCard";
import { useDriverRecommendations } from "./useDriverRecommendations";
import "./drivers.css";

export type DriverPanelProps = {
  order: Order;
  onNotice: (text: string, tone: BannerTone) => void;
  onPick: (seed: DriverSeed) => void;
};

const EXPORT_FAILED = "导出失败";

/** "推荐司机": drivers matched to the order; reveal, pick, or export the list. */
export function DriverPanel({ order, onNotice, onPick }: DriverPanelProps) {
  const [state, setState] = useDriverRecommendations(order.id);
  const [busyKey, setBusyKey] = useState("");
  const [exporting, setExporting] = useState(false);
  const { drivers, loaded, error, shown } = state;

  const setError = (text: string) => setState((s) => ({ ...s, error: text }));
  const showNumber = (key: string, digits: string) =>
    setState((s) => ({ ...s, shown: new Map(s.shown).set(key, digits) }));

  function realShown(driver: DriverRecommendation): string | undefined {
    const number = shown.get(driverKey(driver));
    return number !== undefined && isRealNumber(number) ? number : undefined;
  }

  async function reveal(driver: DriverRecommendation): Promise<string> {
    const digits = await revealDriverNumber(driver, order.id, driver.name || "司机");
    rememberNumber(driverKey(driver), digits);
    return digits;
  }

  async function show(driver: DriverRecommendation) {
    if (realShown(driver)) return;
    const key = driverKey(driver);
    setBusyKey(key);
    setError("");
    try {
      showNumber(key, await reveal(driver));
    } catch (failure) {
      setError(errorMessage(failure, "取号失败"));
    }
    setBusyKey("");
  }

  async function pick(driver: DriverRecommendation) {
    const known = realShown(driver);
    if (known) return onPick({ phone: known, name: driver.name, plate: driver.plate });
    const key = driverKey(driver);
    setBusyKey(key);
    setError("");
    try {
      const digits = await reveal(driver);
      showNumber(key, digits);
      onPick({ phone: digits, name: driver.name, plate: driver.plate });
    } catch (failure) {
      onNotice(errorMessage(failure, "取号失败"), "bad");
    }
    setBusyKey("");
  }

  async function exportList() {
    setExporting(true);
    setError("");
    try {
      const revealed = new Map<string, string>();
      for (const driver of drivers) {
        if (realShown(driver) || revealed.has(driverKey(driver))) continue;
        revealed.set(driverKey(driver), await reveal(driver));
      }
      const all = new Map([...shown, ...revealed]);
      setState((s) => ({ ...s, shown: new Map([...s.shown, ...revealed]) }));
      const saved = await saveTextFile(driversCsvFileName(order), driversCsv(drivers, all)).catch(
        // The host's own words about a failed write are not for the user.
        () => {
          throw new Error(EXPORT_FAILED);
        },
      );
      if (saved) onNotice(`已导出 ${drivers.length} 位司机`, "ok");
    } catch (failure) {
      const text = errorMessage(failure, EXPORT_FAILED);
      setError(text);
      onNotice(text, "bad");
    }
    setExporting(false);
  }

  const { known, others } = groupDrivers(drivers);
  const card = (driver: DriverRecommendation) => (
    <RecommendedDriverCard
      key={driverKey(driver)}
      driver={driver}
      number={displayedNumber(driver, shown)}
      busy={busyKey === driverKey(driver)}
      onShow={() => void show(driver)}
      onPick={() => void pick(driver)}
    />
  );

  return (
    <section className="driver-panel">
      <header className="driver-panel-header">
        <h3 className="card-title">推荐司机</h3>
        <button
          type="button"
          onClick={() => void exportList()}
          disabled={drivers.length === 0 || exporting}
        >
          {exporting ? "导出中…" : "导出"}
        </button>
      </header>
      <p className="driver-panel-line">
        按这票货的路线和车型给出。先联系确认有空，再选用。不用自己去司机库翻。
      </p>
      {error && <Banner tone="bad">{error}</Banner>}
      {!loaded && !error && <p className="driver-panel-quiet">正在匹配司机…</p>}
      {loaded && !error && drivers.length === 0 && (
        <p className="driver-panel-quiet">暂无推荐，可以手动录入。</p>
      )}
      {known.length > 0 && <div className="driver-group-caption">以前给这位货主跑过</div>}
      {known.map(card)}
      {others.length > 0 && <div className="driver-group-caption">推荐司机</div>}
      {others.map(card)}
    </section>
  );
}
