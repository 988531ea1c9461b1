import type { ReactNode } from "react";
import "./ui.css";

/** A small label above a large value; an absent value shows "—". */
export function StatTile({ label, value }: { label: string; value?: ReactNode }) {
  const shown = value === undefined || value === null || value === "" ? "—" : value;
  return (
    <div className="stat-tile">
      <div className="stat-tile-label">{label}</div>
      <div className="stat-tile-value">{shown}</div>
    </div>
  );
}
