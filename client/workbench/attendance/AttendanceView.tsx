import { useCallback, useEffect, useRef, useState } from "react";
import { apiRequest } from "../../core/api";
import { errorMessage } from "../../core/apiError";
import { getDeviceProfile } from "../../core/device";
import { useLatestLoad, useRecordAction } from "../../core/screen/hooks";
import { Banner } from "../../core/ui/Banner";
import { SubPageHeader } from "../../core/ui/SubPageHeader";
import { asObject } from "../../core/values";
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
  const { start } = useLatestLoad();
  const action = useRecordAction("attendance");
  const busy = action.isRunning("punch");
  // The month shown now, for answers that arrive later: set with the state, not at render.
  const monthRef = useRef(month);
  const showMonth = useCallback((shown: string) => {
    monthRef.current = shown;
    setMonth(shown);
  }, []);

  /** Loads today and the month together; fails as a whole, leaving what was shown. */
  const load = useCallback(
    (requested: string, fallback: string) =>
      start(
        async () => {
          const [todayAnswer, monthAnswer] = await Promise.all([
            apiRequest("GET", "/attendance/today"),
            apiRequest("GET", "/attendance/month", { query: { month: requested } }),
          ]);
          return { todayAnswer, monthAnswer };
        },
        {
          done: ({ todayAnswer, monthAnswer }) => {
            setShift((shown) => readShift(todayAnswer, monthAnswer, shown));
            setToday(readAttendanceDay(asObject(todayAnswer)?.today));
            setDays(readAttendanceDays(asObject(monthAnswer)?.days));
            setSummary(readMonthSummary(asObject(monthAnswer)?.summary));
            showMonth(answeredMonth(monthAnswer, requested));
          },
          failed: (failure) => setError(errorMessage(failure, fallback)),
        },
      ),
    [start, showMonth],
  );

  const show = useCallback(
    (requested: string) => {
      showMonth(requested);
      setError("");
      void load(requested, "考勤加载失败");
    },
    [load, showMonth],
  );

  useEffect(() => show(currentMonth()), [show]);

  function punch() {
    setError("");
    void action.run(
      "punch",
      async () => {
        const { id: deviceId } = await getDeviceProfile();
        await apiRequest("POST", "/attendance/punch", { body: { deviceId } });
      },
      {
        failed: (failure) => setError(errorMessage(failure, "打卡失败")),
        // The month shown when the punch is answered, which may not be the one it was pressed on.
        refresh: () => load(monthRef.current, "打卡失败"),
      },
    );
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
        <button type="button" onClick={() => show(shiftMonth(monthRef.current, -1))}>
          上个月
        </button>
        <span className="att-month">{month}</span>
        <button type="button" onClick={() => show(shiftMonth(monthRef.current, 1))}>
          下个月
        </button>
      </div>
      {summary && <p className="wb-line">{summaryLine(summary)}</p>}
      <AttendanceCalendar calendar={monthCalendar(days)} />
    </div>
  );
}
