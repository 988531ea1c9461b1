import { useCallback, useState } from "react";
import { useLatestLoad } from "../../core/screen/hooks";
import type { Appointment } from "../appointments/appointment";
import type { Contact } from "../contact";
import { postWithDevice } from "../contactApi";
import { formFromContact, rebaseForm, type ContactForm } from "../contactCard";
import { readContactDetail, type ContactFollowUp, type PhoneChange } from "../contactDetail";

export type CardState = {
  contact: Contact;
  form: ContactForm;
  phoneChange: PhoneChange | undefined;
  followUps: ContactFollowUp[];
  appointments: Appointment[];
};

function bare(contact: Contact): CardState {
  return {
    contact,
    form: formFromContact(contact),
    phoneChange: undefined,
    followUps: [],
    appointments: [],
  };
}

/**
 * The card's contact and what its detail adds; the card is keyed by the contact's id. Opening
 * takes the given contact at once, keeping the detail shown until the fresh one arrives; only
 * the latest opening's answer lands, and a failed detail leaves the card on what it had.
 */
export function useContactCard(first: Contact) {
  const [state, setState] = useState<CardState>(() => bare(first));
  const [openings, setOpenings] = useState(0);
  const { start } = useLatestLoad();

  const open = useCallback(
    (contact: Contact) => {
      setOpenings((n) => n + 1);
      const opened = formFromContact(contact);
      setState((s) => ({ ...s, contact, form: opened }));
      return start(() => postWithDevice("/contacts/detail", { id: contact.id }), {
        done: (answer) => {
          const detail = readContactDetail(answer);
          const fresh = detail.item ?? contact;
          setState((s) => ({
            contact: fresh,
            form: rebaseForm(opened, s.form, fresh),
            phoneChange: detail.phoneChange,
            followUps: detail.followUps,
            appointments: detail.appointments,
          }));
        },
      });
    },
    [start],
  );

  const setForm = useCallback((form: ContactForm) => setState((s) => ({ ...s, form })), []);

  const setFollowUps = useCallback(
    (followUps: ContactFollowUp[]) => setState((s) => ({ ...s, followUps })),
    [],
  );

  return { state, openings, open, setForm, setFollowUps };
}
