import { EmptyText } from "../../core/ui/EmptyText";
import type { Contact } from "../contact";
import { rowKeys } from "../rowKeys";
import { contactRowLines } from "./addressBookList";

type ContactListProps = {
  contacts: Contact[];
  selectedId: number | null;
  onSelect: (contact: Contact) => void;
};

export function ContactList({ contacts, selectedId, onSelect }: ContactListProps) {
  if (contacts.length === 0) return <EmptyText>没有联系人</EmptyText>;
  const keys = rowKeys(contacts, (contact) => contact.id);
  return (
    <ul className="contact-list">
      {contacts.map((contact, index) => {
        const lines = contactRowLines(contact);
        return (
          <li key={keys[index]}>
            <button
              type="button"
              className={contact.id === selectedId ? "contact-row selected" : "contact-row"}
              aria-pressed={contact.id === selectedId}
              onClick={() => onSelect(contact)}
            >
              <span className="contact-row-head">
                <span className="contact-row-name">{lines.name}</span>
                {lines.stale && <span className="tag tag-warn">久未跟进</span>}
              </span>
              <span className="contact-row-line">{lines.phone}</span>
              <span className="contact-row-line muted">{lines.intake}</span>
            </button>
          </li>
        );
      })}
    </ul>
  );
}
