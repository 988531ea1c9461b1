import type { CallScope, PartyFilter } from "./callLog";

type CallFiltersProps = {
  isManager: boolean;
  scope: CallScope;
  onScope: (scope: CallScope) => void;
  party: PartyFilter;
  onParty: (party: PartyFilter) => void;
};

const SCOPES: [CallScope, string][] = [
  ["mine", "我的通话"],
  ["team", "团队通话"],
];

const PARTIES: [PartyFilter, string][] = [
  ["", "全部"],
  ["shipper", "货主"],
  ["driver", "司机"],
];

function Choice(props: { label: string; chosen: boolean; onChoose: () => void }) {
  return (
    <button
      type="button"
      className={`msg-chip${props.chosen ? " chosen" : ""}`}
      aria-pressed={props.chosen}
      onClick={props.onChoose}
    >
      {props.label}
    </button>
  );
}

export function CallFilters({ isManager, scope, onScope, party, onParty }: CallFiltersProps) {
  return (
    <div className="msg-filters">
      {isManager &&
        SCOPES.map(([value, label]) => (
          <Choice
            key={value}
            label={label}
            chosen={scope === value}
            onChoose={() => onScope(value)}
          />
        ))}
      {PARTIES.map(([value, label]) => (
        <Choice
          key={label}
          label={label}
          chosen={party === value}
          onChoose={() => onParty(value)}
        />
      ))}
    </div>
  );
}
