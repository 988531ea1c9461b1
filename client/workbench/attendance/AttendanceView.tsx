import { useCallback, useEffect, useState } from "react";
import { apiRequest } from "../../core/api";
import { errorMessage } from "../../core/apiError";
import { getDeviceProfile } from "../../core/device";
import { Banner } from "../../core/ui/Banner";
import { SubPageHeader } from "../../core/ui/SubPageHeader";
import { asObject } from "../../core/values";
import { useLatestRequest } from "../useLatestRequest";
import { AttendanceCalendar } from "./AttendanceCalendar";
import {
  DEFAULT_SHIFT,
  readAttendanceDay,
  readAttendanceDays,
  readMonthSummary,
  readShift,
  summaryLine,
  type AttendanceDay,
  type MonthSummary,
} from "./attendanceDay";
import {
  answeredMonth,
  currentMonth,
  monthCalendar,
  punchButton,
  shiftLine,
  shiftMonth,
  todayHeading,
} from "./attendanceMonth";
import "./attendance.css";

export function AttendanceView({ onBack }: { onBack: () => void }) {
  const [month, setMonth] = useState(currentMonth);
  const [today, setToday] = useState<AttendanceDay>();
  const [shift, setShift] = useState(DEFAULT_SHIFT);
  const [days, setDays] = useState<AttendanceDay[]>([]);
  const [summary, setSummary] = useState<MonthSummary>();
  const [error, setError] = useState("");
  const [busy, setBusy] = useState(false);
  const nextRequest = useLatestRequest();

  /** Loads today and the month together; fails as a whole, leaving what was shown. */
  const load = useCallback(
    async (requested: string) => {
      const ticket = nextRequest();
      const [todayAnswer, monthAnswer] = await Promise.all([
        apiRequest("GET", "/attendance/today"),
        apiRequest("GET", "/attendance/month", { query: { month: requested } }),
      ]);
      if (!ticket.isLatest()) return;
      setShift((shown) => readShift(todayAnswer, monthAnswer, shown));
      setToday(readAttendanceDay(asObject(todayAnswer)?.today));
      setDays(readAttendanceDays(asObject(monthAnswer)?.days));
      setSummary(readMonthSummary(asObject(monthAnswer)?.summary));
      setMonth(answeredMonth(monthAnswer, requested));
    },
    [nextRequest],
  );

  const show = useCallback(
    (requested: string) => {
      setMonth(requested);
      setError("");
      load(requested).catch((failure: unknown) => setError(errorMessage(failure, "考勤加载失败")));
    },
    [load],
  );

  useEffect(() => show(currentMonth()), [show]);

  async function punch() {
    setBusy(true);
    setError("");
    try {
      const { id: deviceId } = await getDeviceProfile();
      await apiRequest("POST", "/attendance/punch", { body: { deviceId } });
      await load(month);
    } catch (failure) {
      setError(errorMessage(failure, "打卡失败"));
    }
    setBusy(false);
  }

  const button = punchButton(today, busy);

  return (
    <div className="wb-page">
      <SubPageHeader title="打卡" onBack={onBack} />
      {error !== "" && <Banner tone="bad">{error}</Banner>}
      <section className="surface-card att-today">
        <div>
          <h3 className="card-title">{todayHeading(today)}</h3>
          <p className="wb-line">{shiftLine(shift, today)}</p>
        </div>
        <button
          type="button"
          className="primary att-punch"
          disabled={button.disabled}
          onClick={punch}
        >
          {button.label}
        </button>
      </section>
      <div className="att-month-bar">
        <button type="button" onClick={() => show(shiftMonth(month, -1))}>
          上个月
        </button>
        <span className="att-month">{month}</span>
        <button type="button" onClick={() => show(shiftMonth(month, 1))}>
          下个月
        </button>
      </div>
      {summary && <p className="wb-line">{summaryLine(summary)}</p>}
      <AttendanceCalendar calendar={monthCalendar(days)} />
    </div>
  );
}
