import { channelsToShow, isOldShipperChannel, type LeadChannel } from "./leadChannel";
import {
  reclaimScopeTabs,
  scopeTabs,
  type LeadCounts,
  type LeadScope,
  type ScopeTab,
} from "./leadScope";
import { CLAIM_CHANNEL_LINE } from "./leadTexts";

type LeadTabsProps = {
  channels: readonly LeadChannel[];
  channel: string;
  scope: LeadScope;
  counts: LeadCounts;
  onChannel: (channel: string) => void;
  onScope: (scope: LeadScope) => void;
};

function TabRow({
  tabs,
  onScope,
  label,
}: {
  tabs: ScopeTab[];
  onScope: (scope: LeadScope) => void;
  label: string;
}) {
  return (
    <div className="lead-tabs lead-scope-tabs" role="tablist" aria-label={label}>
      {tabs.map((tab) => (
        <button
          key={tab.label}
          type="button"
          role="tab"
          aria-selected={tab.highlighted}
          className={tab.highlighted ? "selected" : undefined}
          onClick={() => onScope(tab.scope)}
        >
          {tab.label}
        </button>
      ))}
    </div>
  );
}

/** Channel tabs, then the scope rows of an old-shipper channel or the claim channel's line. */
export function LeadTabs({ channels, channel, scope, counts, onChannel, onScope }: LeadTabsProps) {
  const reclaimTabs = reclaimScopeTabs(counts, scope);
  return (
    <>
      <div className="lead-tabs lead-channel-tabs" role="tablist" aria-label="渠道">
        {channelsToShow(channels).map((tab) => (
          <button
            key={tab.key}
            type="button"
            role="tab"
            aria-selected={tab.key === channel}
            className={tab.key === channel ? "selected" : undefined}
            onClick={() => onChannel(tab.key)}
          >
            {tab.label}
          </button>
        ))}
      </div>
      {isOldShipperChannel(channel) ? (
        <>
          <TabRow tabs={scopeTabs(counts, scope)} onScope={onScope} label="跟进范围" />
          {reclaimTabs.length > 0 && (
            <TabRow tabs={reclaimTabs} onScope={onScope} label="即将回收" />
          )}
        </>
      ) : (
        <p className="lead-claim-line">{CLAIM_CHANNEL_LINE}</p>
      )}
    </>
  );
}
