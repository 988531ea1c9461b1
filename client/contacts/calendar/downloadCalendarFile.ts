// Offers the calendar file of an agreed time as a download.
import { browserDownload, type FileDownload } from "../platform/fileDownload";
import {
  CALENDAR_MIME_TYPE,
  calendarFileName,
  calendarText,
  type CalendarEvent,
} from "./calendarFile";

/** Yields whether a file was offered (an unreadable time gives none). */
export function downloadCalendarFile(
  event: CalendarEvent,
  download: FileDownload = browserDownload,
): boolean {
  const text = calendarText(event);
  if (text === null) return false;
  download(calendarFileName(event.title), CALENDAR_MIME_TYPE, text);
  return true;
}
