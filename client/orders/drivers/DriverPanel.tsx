import { errorMessage } from "../../core/apiError";
import { saveTextFile } from "../../core/device";
import { useRecordAction, useScreenScope } from "../../core/screen/hooks";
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
const EXPORT = "export";

/** "推荐司机": drivers matched to the order; reveal, pick, or export the list. */
export function DriverPanel(props: DriverPanelProps) {
  // Keyed by the order, so nothing revealed or running for one order reaches another.
  return <OrderDrivers key={props.order.id} {...props} />;
}

function OrderDrivers({ order, onNotice, onPick }: DriverPanelProps) {
  const [state, setState] = useDriverRecommendations(order.id);
  const action = useRecordAction(order.id);
  const scope = useScreenScope();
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
    // Once the panel is gone its session may have ended too: the number stays out of the cache.
    if (scope.alive) rememberNumber(driverKey(driver), digits);
    return digits;
  }

  function show(driver: DriverRecommendation) {
    if (realShown(driver)) return;
    const key = driverKey(driver);
    setError("");
    void action.run(key, () => reveal(driver), {
      done: (digits) => showNumber(key, digits),
      failed: (failure) => setError(errorMessage(failure, "取号失败")),
    });
  }

  function pick(driver: DriverRecommendation) {
    const seed = (phone: string) => ({ phone, name: driver.name, plate: driver.plate });
    const known = realShown(driver);
    if (known) return onPick(seed(known));
    const key = driverKey(driver);
    setError("");
    void action.run(key, () => reveal(driver), {
      done: (digits) => {
        showNumber(key, digits);
        onPick(seed(digits));
      },
      failed: (failure) => onNotice(errorMessage(failure, "取号失败"), "bad"),
    });
  }

  /** Reveals the unknown numbers one by one, then saves the file; false when cancelled or left. */
  async function revealAndSave(): Promise<boolean> {
    const revealed = new Map<string, string>();
    for (const driver of drivers) {
      if (realShown(driver) || revealed.has(driverKey(driver))) continue;
      // A panel that was left reveals no more and opens no save dialog.
      if (!scope.alive) return false;
      revealed.set(driverKey(driver), await reveal(driver));
    }
    if (!scope.alive) return false;
    setState((s) => ({ ...s, shown: new Map([...s.shown, ...revealed]) }));
    const all = new Map([...shown, ...revealed]);
    return saveTextFile(driversCsvFileName(order), driversCsv(drivers, all)).catch(() => {
      // The host's own words about a failed write are not for the user.
      throw new Error(EXPORT_FAILED);
    });
  }

  function exportList() {
    setError("");
    void action.run(EXPORT, revealAndSave, {
      done: (saved) => {
        if (saved) onNotice(`已导出 ${drivers.length} 位司机`, "ok");
      },
      failed: (failure) => {
        const text = errorMessage(failure, EXPORT_FAILED);
        setError(text);
        onNotice(text, "bad");
      },
    });
  }

  const { known, others } = groupDrivers(drivers);
  const card = (driver: DriverRecommendation) => (
    <RecommendedDriverCard
      key={driverKey(driver)}
      driver={driver}
      number={displayedNumber(driver, shown)}
      busy={action.isRunning(driverKey(driver))}
      onShow={() => show(driver)}
      onPick={() => pick(driver)}
    />
  );

  const exporting = action.isRunning(EXPORT);
  return (
    <section className="driver-panel">
      <header className="driver-panel-header">
        <h3 className="card-title">推荐司机</h3>
        <button type="button" onClick={exportList} disabled={drivers.length === 0 || exporting}>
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
