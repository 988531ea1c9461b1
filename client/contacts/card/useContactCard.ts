import { useCallback, useRef, useState } from "react";
import type { Appointment } from "../appointments/appointment";
import type { Contact } from "../contact";
import { postWithDevice } from "../contactApi";
import { formFromContact, type ContactForm } from "../contactCard";
import { readContactDetail, type ContactFollowUp, type PhoneChange } from "../contactDetail";

export type CardState = {
  contact: Contact;
  form: ContactForm;
  phoneChange: PhoneChange | undefined;
  followUps: ContactFollowUp[];
  appointments: Appointment[];
};

/**
 * The card's contact and what its detail adds. Opening takes the given contact at once, then
 * the detail replaces it; an answer for an earlier opening is dropped, and a failed detail
 * leaves the card on what it had.
 */
export function useContactCard() {
  const [state, setState] = useState<CardState | null>(null);
  const [openings, setOpenings] = useState(0);
  const latest = useRef(0);

  const open = useCallback(async (contact: Contact) => {
    const serial = ++latest.current;
    setOpenings(serial);
    // Re-opening the same contact keeps its detail on screen until the fresh one arrives.
    setState((s) =>
      s?.contact.id === contact.id
        ? { ...s, contact, form: formFromContact(contact) }
        : {
            contact,
            form: formFromContact(contact),
            phoneChange: undefined,
            followUps: [],
            appointments: [],
          },
    );
    try {
      const detail = readContactDetail(
        await postWithDevice("/contacts/detail", { id: contact.id }),
      );
      if (serial !== latest.current) return;
      const fresh = detail.item ?? contact;
      setState({
        contact: fresh,
        form: formFromContact(fresh),
        phoneChange: detail.phoneChange,
        followUps: detail.followUps,
        appointments: detail.appointments,
      });
    } catch {
      // The card stays on the list row's data.
    }
  }, []);

  const close = useCallback(() => {
    latest.current += 1;
    setState(null);
  }, []);

  const setForm = useCallback((form: ContactForm) => {
    setState((s) => (s ? { ...s, form } : s));
  }, []);

  const setFollowUps = useCallback((followUps: ContactFollowUp[]) => {
    setState((s) => (s ? { ...s, followUps } : s));
  }, []);

  return { state, openings, open, close, setForm, setFollowUps };
}
