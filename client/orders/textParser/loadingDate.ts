// Turns a loading-time phrase into a Shanghai calendar date (YYYY-MM-DD), or "" when it names none.
import { addDays, todayDate, weekdayIndex } from "../../core/time";

const FULL_DATE = /(\d{4})[-/.](\d{1,2})[-/.](\d{1,2})/;
const MONTH_DAY = /(\d{1,2})月(\d{1,2})/;
const NAMED_WEEKDAY = /(?:下周|星期|周)([一二三四五六日天])/;
const WEEKDAY_NUMBERS = "一二三四五六日";

function pad2(part: string): string {
  return part.padStart(2, "0");
}

/** A month and day without a year fall on the next such day from today on. */
function monthDayDate(month: string, day: string, today: string): string {
  const [year, thisMonth, thisDay] = today.split("-").map(Number);
  const m = Number(month);
  const d = Number(day);
  const passed = m < thisMonth || (m === thisMonth && d < thisDay);
  return `${passed ? year + 1 : year}-${pad2(month)}-${pad2(day)}`;
}

function weekdayDate(text: string, dayName: string, today: string): string {
  const named = dayName === "天" ? 6 : WEEKDAY_NUMBERS.indexOf(dayName);
  let offset = named - weekdayIndex(today);
  if (text.includes("下周") || offset < 0) offset += 7;
  return addDays(today, offset);
}

export function loadingDate(text: string): string {
  if (text === "") return "";
  const full = FULL_DATE.exec(text);
  if (full) return `${full[1]}-${pad2(full[2])}-${pad2(full[3])}`;
  const today = todayDate();
  const monthDay = MONTH_DAY.exec(text);
  if (monthDay) return monthDayDate(monthDay[1], monthDay[2], today);
  if (text.includes("大后天")) return addDays(today, 3);
  if (text.includes("后天")) return addDays(today, 2);
  if (text.includes("明天") || text.includes("明早")) return addDays(today, 1);
  if (text.includes("今天") || text.includes("今晚")) return today;
  const weekday = NAMED_WEEKDAY.exec(text);
  if (weekday) return weekdayDate(text, weekday[1], today);
  return "";
}
