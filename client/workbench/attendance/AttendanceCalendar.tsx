import { WEEKDAY_HEADS, type MonthCalendar } from "./attendanceMonth";

export function AttendanceCalendar({ calendar }: { calendar: MonthCalendar }) {
  return (
    <div className="att-calendar" role="grid" aria-label="月度考勤">
      {WEEKDAY_HEADS.map((head) => (
        <div key={head} className="att-head" role="columnheader">
          {head}
        </div>
      ))}
      {Array.from({ length: calendar.leadingBlanks }, (_, i) => (
        <div key={`blank-${i}`} className="att-blank" />
      ))}
      {calendar.cells.map((cell) => (
        <div key={cell.day} className={`att-cell att-${cell.tone}`} role="gridcell">
          <span className="att-day">{cell.day}</span>
          <span>{cell.clockIn}</span>
          <span>{cell.clockOut}</span>
        </div>
      ))}
    </div>
  );
}
