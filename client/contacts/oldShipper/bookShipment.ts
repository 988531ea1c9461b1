// What "约了下次发货" adds after the feedback is stored: the local reminder and the calendar
// file, through the same reminder service and download path as contact appointments.
import { downloadCalendarFile } from "../calendar/downloadCalendarFile";
import { bookLeadReminder } from "../reminders/reminders";
import { bookedShipmentEvent, feedbackNotice } from "./cardTexts";
import type { OldShipperCard } from "./oldShipperCard";

/** Books the reminder, offers the calendar file, and yields the card's success line. */
export async function bookShipment(
  leadId: number,
  card: Pick<OldShipperCard, "name">,
  at: string,
  note: string,
): Promise<string> {
  const allowed = await bookLeadReminder(leadId, card.name, at, note);
  downloadCalendarFile(bookedShipmentEvent(card, at, note));
  return feedbackNotice(allowed);
}
