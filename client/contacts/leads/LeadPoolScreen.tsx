import { useCallback, useEffect, useState } from "react";
import type { Session } from "../../core/session";
import type { LeadStart } from "./leadStart";
import { Banner } from "../../core/ui/Banner";
import { EmptyText } from "../../core/ui/EmptyText";
import { SubPageHeader } from "../../core/ui/SubPageHeader";
import { LeadList } from "./LeadList";
import { LeadPane } from "./LeadPane";
import { LeadPhoneSearch } from "./LeadPhoneSearch";
import { leadToSelect } from "./leadStart";
import { LeadTabs } from "./LeadTabs";
import { createSecondClock } from "./secondClock";
import { useLeadPool } from "./useLeadPool";
import "./leads.css";

export type LeadPoolScreenProps = {
  session: Session;
  /** The screen is created afresh (keyed) whenever this changes. */
  start: LeadStart;
  onBack: () => void;
};

export function LeadPoolScreen({ start, onBack }: LeadPoolScreenProps) {
  const pool = useLeadPool(start);
  const [clock] = useState(createSecondClock);
  const startedLead = leadToSelect(start);
  const [selectedId, setSelectedId] = useState<number | null>(startedLead);
  const { arrivals } = pool;

  useEffect(() => {
    if (startedLead !== null) setSelectedId(startedLead);
  }, [arrivals, startedLead]);

  const select = useCallback((id: number) => setSelectedId(id), []);
  const selected = pool.leads.find((lead) => lead.id === selectedId);

  return (
    <section className="lead-pool">
      <SubPageHeader title="货主线索" onBack={onBack} />
      <LeadTabs
        channels={pool.channels}
        channel={pool.channel}
        scope={pool.scope}
        counts={pool.counts}
        onChannel={pool.setChannel}
        onScope={pool.setScope}
      />
      <LeadPhoneSearch
        searchPhone={pool.searchPhone}
        onSearch={pool.setSearchPhone}
        onError={pool.setError}
      />
      {pool.error !== "" && <Banner tone="bad">{pool.error}</Banner>}
      <div className="list-detail lead-panes">
        <div className="lead-list-pane">
          <LeadList
            leads={pool.leads}
            channel={pool.channel}
            loading={pool.loading}
            searchPhone={pool.searchPhone}
            scope={pool.scope}
            selectedId={selectedId}
            focusId={startedLead}
            clock={clock}
            onSelect={select}
          />
        </div>
        <div className="lead-detail-pane">
          {selected ? (
            <LeadPane
              key={selected.id}
              lead={selected}
              channel={pool.channel}
              clock={clock}
              onClaimed={pool.reload}
              onError={pool.setError}
            />
          ) : (
            <EmptyText>选择一条线索</EmptyText>
          )}
        </div>
      </div>
    </section>
  );
}
