import { useEffect, useRef, useState } from "react";
import { errorMessage } from "../../core/apiError";
import { useRecordAction } from "../../core/screen/hooks";
import { changePin } from "../lock/lockApi";
import type { LegalDocId } from "../login/documents/legalBlock";
import { DocumentViewer } from "../login/DocumentViewer";
import { careSettingOn, storeCareSetting } from "./careSetting";
import type { Session } from "../../core/session";
import { Banner } from "../../core/ui/Banner";
import { LoginPasswordForm } from "./LoginPasswordForm";
import { changeLoginPassword, switchDeviceLock } from "./mineApi";
import { MineCard } from "./MineCard";
import {
  accountHeading,
  accountLine,
  careText,
  deviceLockText,
  switchButton,
  workStatusLine,
} from "./mineTexts";
import { loginChangeProblem, pinChangeProblem, type PasswordFields } from "./passwordForms";
import { PinChangeForm } from "./PinChangeForm";
import { UpdateCard } from "./UpdateCard";
import "./mine.css";

export type MinePageProps = {
  session: Session;
  onSession: (session: Session) => void;
  onLogout: () => void;
};

export function MinePage({ session, onSession, onLogout }: MinePageProps) {
  const [error, setError] = useState("");
  const [confirmation, setConfirmation] = useState("");
  const action = useRecordAction("mine");
  const [care, setCare] = useState(careSettingOn);
  const [viewing, setViewing] = useState<LegalDocId | null>(null);
  const bannersRef = useRef<HTMLDivElement>(null);

  // The banners sit under the last card; an outcome of a card above must still be seen.
  useEffect(() => {
    if (error || confirmation) bannersRef.current?.scrollIntoView?.({ block: "nearest" });
  }, [error, confirmation]);

  /** Runs one action of the page; resolves true when it succeeded while the page was shown. */
  function run<T>(
    tag: string,
    problem: string,
    send: () => Promise<T>,
    confirm: string,
    fallback: string,
  ): Promise<boolean> {
    if (action.isRunning(tag)) return Promise.resolve(false);
    setError("");
    setConfirmation("");
    if (problem) {
      setError(problem);
      return Promise.resolve(false);
    }
    let succeeded = false;
    return action
      .run(tag, send, {
        done: () => {
          succeeded = true;
          setConfirmation(confirm);
        },
        failed: (failure) => setError(errorMessage(failure, fallback)),
      })
      .then(() => succeeded);
  }

  // The new Session is handed on even when the page was left meanwhile.
  const switchLock = () =>
    void run("lock", "", async () => onSession(await switchDeviceLock(session)), "", "设置失败");

  const savePin = (f: PasswordFields) =>
    run(
      "pin",
      pinChangeProblem(f),
      () => changePin(f.current, f.next),
      "锁屏密码已更新",
      "修改失败",
    );

  const saveLoginPassword = (f: PasswordFields) =>
    run(
      "password",
      loginChangeProblem(f),
      () => changeLoginPassword(f.current, f.next),
      "密码已更新",
      "修改失败",
    );

  function switchCare() {
    storeCareSetting(!care);
    setCare(!care);
  }

  const lock = session.deviceLock;
  return (
    <div className="mine-page">
      <h1 className="page-title">我的</h1>
      <div className="mine-column">
        <MineCard
          line={
            <>
              <h2 className="mine-name">{accountHeading(session)}</h2>
              <p className="mine-line">{accountLine(session)}</p>
              <p className="mine-line">{workStatusLine(session)}</p>
            </>
          }
        />
        <MineCard
          title="设备锁"
          line={<p className="mine-line">{deviceLockText(lock)}</p>}
          action={
            <button type="button" disabled={action.isRunning("lock")} onClick={switchLock}>
              {action.isRunning("lock") ? "提交中…" : switchButton(lock.enabled, "开启")}
            </button>
          }
        />
        <MineCard
          title="字号加大"
          line={<p className="mine-line">{careText(care)}</p>}
          action={
            <button type="button" onClick={switchCare}>
              {switchButton(care, "打开")}
            </button>
          }
        />
        <UpdateCard />
        <PinChangeForm busy={action.isRunning("pin")} onSave={savePin} />
        <LoginPasswordForm
          busy={action.isRunning("password")}
          onSave={saveLoginPassword}
          banners={
            <div ref={bannersRef} className="mine-banners">
              {error && <Banner tone="bad">{error}</Banner>}
              {confirmation && <Banner>{confirmation}</Banner>}
            </div>
          }
          moreButtons={
            <>
              <button type="button" onClick={() => setViewing("terms")}>
                用户协议
              </button>
              <button type="button" onClick={() => setViewing("privacy")}>
                隐私政策
              </button>
              <button type="button" className="mine-logout" onClick={onLogout}>
                退出登录
              </button>
            </>
          }
        />
      </div>
      {viewing && (
        <DocumentViewer doc={viewing} onClose={() => setViewing(null)} onSwitch={setViewing} />
      )}
    </div>
  );
}
