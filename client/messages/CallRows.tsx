import { EmptyText } from "../core/ui/EmptyText";
import {
  callOrderLine,
  callPartyName,
  callPhoneLine,
  partyLabel,
  type CallLogEntry,
} from "./callLog";
import { MessageRow } from "./MessageRow";

type CallRowsProps = {
  items: CallLogEntry[];
  selectedId: number | null;
  onOpen: (c: CallLogEntry) => void;
};

export function CallRows({ items, selectedId, onOpen }: CallRowsProps) {
  if (items.length === 0) return <EmptyText>暂无通话记录</EmptyText>;
  return (
    <ul className="msg-rows">
      {items.map((c, index) => (
        // The backend may list an id twice: the position keeps the rows apart.
        <MessageRow
          key={`${index}:${c.id}`}
          selected={c.id === selectedId}
          onOpen={() => onOpen(c)}
        >
          <div className="msg-row-head">
            <span className="msg-row-title">{callPartyName(c)}</span>
            <span className={`msg-tag${c.party === "driver" ? " msg-tag-mine" : ""}`}>
              {partyLabel(c.party)}
            </span>
          </div>
          <p className="msg-row-body">{callPhoneLine(c)}</p>
          <p className="muted-line">{callOrderLine(c)}</p>
        </MessageRow>
      ))}
    </ul>
  );
}
