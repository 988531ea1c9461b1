import type { KeyboardEvent } from "react";
import { DATE_PRESETS, type ListFilters } from "./listQuery";

type FilterBlockProps = {
  filters: ListFilters;
  onChange: (filters: ListFilters) => void;
  onSubmit: () => void;
};

export function FilterBlock({ filters, onChange, onSubmit }: FilterBlockProps) {
  const set = (patch: Partial<ListFilters>) => onChange({ ...filters, ...patch });
  const submitOnEnter = (e: KeyboardEvent) => {
    if (e.key === "Enter") onSubmit();
  };
  return (
    <div className="order-filters">
      <input
        type="text"
        placeholder="客户、单号、电话"
        aria-label="搜索订单"
        value={filters.search}
        onChange={(e) => set({ search: e.target.value })}
        onKeyDown={submitOnEnter}
      />
      <input
        type="text"
        placeholder="目的地"
        aria-label="目的地"
        value={filters.dest}
        onChange={(e) => set({ dest: e.target.value })}
        onKeyDown={submitOnEnter}
      />
      <div className="chip-row" role="group" aria-label="日期">
        {DATE_PRESETS.map((preset) => (
          <button
            key={preset.key}
            type="button"
            className={filters.preset === preset.key ? "chip active" : "chip"}
            aria-pressed={filters.preset === preset.key}
            onClick={() => set({ preset: preset.key })}
          >
            {preset.label}
          </button>
        ))}
      </div>
      {filters.preset === "custom" && (
        <div className="custom-range">
          <input
            type="date"
            aria-label="开始日期"
            value={filters.customFrom}
            onChange={(e) => set({ customFrom: e.target.value })}
          />
          <span>至</span>
          <input
            type="date"
            aria-label="结束日期"
            value={filters.customTo}
            onChange={(e) => set({ customTo: e.target.value })}
          />
        </div>
      )}
      <label className="only-mine">
        <input
          type="checkbox"
          checked={filters.onlyMine}
          onChange={(e) => set({ onlyMine: e.target.checked })}
        />
        只看我录入的
      </label>
    </div>
  );
}
