import { memo, useEffect, useRef, useState } from "react";
import { EmptyText } from "../../core/ui/EmptyText";
import { leadDisplayName, type Lead } from "./lead";
import { emptyLeadListText, type LeadScope } from "./leadScope";
import { leadRoute, leadRowDetail, leadTag } from "./leadTexts";
import { rowKeys } from "../rowKeys";
import { firstBatch, nextBatch, rowsToDraw } from "./leadRowsDrawn";
import { ReclaimCountdownText } from "./ReclaimCountdownText";
import type { SecondClock } from "./secondClock";

type LeadListProps = {
  leads: Lead[];
  channel: string;
  loading: boolean;
  searchPhone: string;
  scope: LeadScope;
  selectedId: number | null;
  focusId: number | null;
  clock: SecondClock;
  onSelect: (id: number) => void;
};

type LeadRowProps = {
  lead: Lead;
  selected: boolean;
  focused: boolean;
  clock: SecondClock;
  onSelect: (id: number) => void;
};

const LeadRow = memo(function LeadRow({ lead, selected, focused, clock, onSelect }: LeadRowProps) {
  const rowRef = useRef<HTMLButtonElement>(null);
  useEffect(() => {
    // The lead a caller pointed at is brought into view whenever it is in the list.
    if (focused) rowRef.current?.scrollIntoView?.({ block: "nearest" });
  }, [focused]);
  return (
    <li>
      <button
        ref={rowRef}
        type="button"
        className={`lead-row${selected ? " selected" : ""}`}
        aria-current={selected || undefined}
        data-lead-id={lead.id}
        onClick={() => onSelect(lead.id)}
      >
        <span className="lead-row-head">
          <span className="lead-row-name">{leadDisplayName(lead)}</span>
          <span className="lead-tag">{leadTag(lead)}</span>
        </span>
        <ReclaimCountdownText
          reclaimKind={lead.reclaimKind}
          reclaimAt={lead.reclaimAt}
          clock={clock}
          size="small"
        />
        <span className="lead-row-route">{leadRoute(lead)}</span>
        <span className="lead-row-detail">{leadRowDetail(lead)}</span>
      </button>
    </li>
  );
});

export function LeadList({
  leads,
  channel,
  loading,
  searchPhone,
  scope,
  selectedId,
  focusId,
  clock,
  onSelect,
}: LeadListProps) {
  const listKey = `${channel}|${scope}|${searchPhone}`;
  const [drawn, setDrawn] = useState(() => firstBatch(listKey));
  // Another channel, scope or phone starts again from the first batch; a reload keeps the rows.
  if (drawn.listKey !== listKey) setDrawn(firstBatch(listKey));
  const count = rowsToDraw(
    leads.length,
    drawn,
    leads.findIndex((lead) => lead.id === focusId),
  );
  const moreRef = useRef<HTMLLIElement>(null);

  useEffect(() => {
    const more = moreRef.current;
    if (!more) return;
    // The list scrolls in the pane around it; the next batch is drawn a screen before it shows.
    const observer = new IntersectionObserver(
      (entries) => {
        if (entries.some((entry) => entry.isIntersecting)) setDrawn(nextBatch);
      },
      { root: more.parentElement?.parentElement, rootMargin: "0px 0px 800px 0px" },
    );
    observer.observe(more);
    return () => observer.disconnect();
  }, [count, leads.length]);

  if (leads.length === 0)
    return <EmptyText>{emptyLeadListText(loading, searchPhone, scope)}</EmptyText>;
  // A row's key depends only on the rows before it, so the drawn rows alone give the same keys.
  const shown = leads.slice(0, count);
  const keys = rowKeys(shown, (lead) => lead.id);
  return (
    <ul className="lead-list">
      {shown.map((lead, index) => (
        <LeadRow
          key={keys[index]}
          lead={lead}
          selected={lead.id === selectedId}
          focused={lead.id === focusId}
          clock={clock}
          onSelect={onSelect}
        />
      ))}
      {count < leads.length && <li ref={moreRef} className="lead-list-more" aria-hidden />}
    </ul>
  );
}
