import { useEffect, useState } from "react";
import { apiRequest } from "../../core/api";
import { useLatestLoad } from "../../core/screen/hooks";
import { Dialog } from "../../core/ui/Dialog";
import { markDaySeen, readDaySeen } from "./daySeen";
import { dueLeadMainButton, dueLeadTitle, readDueLeads, type DueLead } from "./dueLeads";
import "./appointmentDue.css";

export type AppointmentDuePopupProps = { onOpenLead: (leadId: number) => void };

/** Lead appointments coming due, one at a time; each mounting fetches afresh. */
export function AppointmentDuePopup({ onOpenLead }: AppointmentDuePopupProps) {
  const [items, setItems] = useState<DueLead[]>([]);
  const [position, setPosition] = useState(0);

  const { start } = useLatestLoad();

  useEffect(() => {
    const seen = readDaySeen();
    void start(() => apiRequest("GET", "/leads/a/due"), {
      done: (answer) => setItems(readDueLeads(answer, seen)),
    });
  }, [start]);

  const item = items[position];
  if (!item) return null;

  function next() {
    markDaySeen(item.id);
    setPosition((p) => p + 1);
  }

  function follow() {
    markDaySeen(item.id);
    setItems([]);
    onOpenLead(item.id);
  }

  return (
    <Dialog title={dueLeadTitle(position, items.length)} onClose={next}>
      <div className="due-lead">
        <h3 className="due-lead-name">{item.contactName}</h3>
        {item.whenText && <p className="due-lead-when">{item.whenText}</p>}
        {item.route && <p>{item.route}</p>}
        {item.note && <p className="due-lead-note">{item.note}</p>}
        {item.contactPhone && <p className="due-lead-phone">{item.contactPhone}</p>}
        <div className="due-lead-actions">
          <button type="button" className="primary" onClick={next}>
            {dueLeadMainButton(position, items.length)}
          </button>
          <button type="button" onClick={follow}>
            去跟进
          </button>
        </div>
      </div>
    </Dialog>
  );
}
