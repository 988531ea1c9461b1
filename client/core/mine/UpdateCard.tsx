import { useEffect, useState } from "react";
import { fetchVersionName, versionLine } from "./localVersion";
import { MineCard } from "./MineCard";

/** The "检查更新" card; until the shared update state exists it shows the running version. */
export function UpdateCard() {
  const [name, setName] = useState("");
  useEffect(() => {
    let alive = true;
    void fetchVersionName().then((found) => {
      if (alive) setName(found);
    });
    return () => {
      alive = false;
    };
  }, []);
  return (
    <MineCard
      title="检查更新"
      line={<p className="mine-line">{versionLine(name)}</p>}
      action={
        <button type="button" disabled>
          检查
        </button>
      }
    />
  );
}
