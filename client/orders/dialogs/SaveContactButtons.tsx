import { useState } from "react";
import type { BannerTone } from "../../core/ui/Banner";
import type { Order } from "../orderRecord";
import { partyTitle, saveParties, type Party } from "./saveToContacts";
import { SaveContactDialog } from "./SaveContactDialog";

type SaveContactButtonsProps = {
  order: Order;
  shownNumber: string;
  onNotice: (text: string, tone?: BannerTone) => void;
};

export function SaveContactButtons({ order, onNotice }: SaveContactButtonsProps) {
  const [party, setParty] = useState<Party | null>(null);
  const parties = saveParties(order);
  if (parties.length === 0) return null;
  return (
    <div className="save-contact-row">
      {parties.map((p) => (
        <button key={p} type="button" onClick={() => setParty(p)}>
          {partyTitle(p)}
        </button>
      ))}
      {party && (
        <SaveContactDialog
          key={`${order.id}:${party}`}
          orderId={order.id}
          party={party}
          onClose={() => setParty(null)}
          onNotice={(text) => {
            setParty(null);
            onNotice(text, "ok");
          }}
        />
      )}
    </div>
  );
}
