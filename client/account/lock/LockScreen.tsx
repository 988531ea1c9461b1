import { useState, type FormEvent } from "react";
import { errorMessage } from "../../core/apiError";
import { useRecordAction } from "../../core/screen/hooks";
import { sessionName, type Session } from "../../core/session";
import { Banner } from "../../core/ui/Banner";
import { resetPin, verifyPin } from "./lockApi";
import { PinField } from "./PinField";
import { isWrongPinMessage, PIN_MIN_LENGTH, PIN_RULE_MESSAGE, pinFollowsRule } from "./pinRule";

type LockScreenProps = { session: Session; onUnlock: () => void; onLogout: () => void };

export function LockScreen({ session, onUnlock, onLogout }: LockScreenProps) {
  const [resetting, setResetting] = useState(false);
  return resetting ? (
    <ResetForm onBack={() => setResetting(false)} onUnlock={onUnlock} />
  ) : (
    <UnlockForm
      session={session}
      onUnlock={onUnlock}
      onLogout={onLogout}
      onForgot={() => setResetting(true)}
    />
  );
}

type UnlockFormProps = LockScreenProps & { onForgot: () => void };

function UnlockForm({ session, onUnlock, onLogout, onForgot }: UnlockFormProps) {
  const [pin, setPin] = useState("");
  const [error, setError] = useState("");
  const { busy, run } = useRecordAction("unlock");

  function submit(e: FormEvent) {
    e.preventDefault();
    if (busy || pin === "") return;
    setError("");
    void run("unlock", () => verifyPin(pin), {
      done: () => {
        setPin("");
        onUnlock();
      },
      failed: (failure) => {
        const message = errorMessage(failure, "验证失败");
        setError(isWrongPinMessage(message) ? "锁屏密码不对" : message);
      },
    });
  }

  return (
    <form className="lock-box" onSubmit={submit}>
      <h2 className="lock-heading">已锁屏</h2>
      <p className="lock-line">{sessionName(session)} · 输入锁屏密码继续</p>
      <PinField value={pin} onChange={setPin} placeholder="锁屏密码" autoFocus />
      {error && <Banner tone="bad">{error}</Banner>}
      <button type="submit" className="primary" disabled={busy || pin === ""}>
        {busy ? "验证中…" : "解锁"}
      </button>
      <div className="lock-row">
        <button type="button" className="link" onClick={onForgot}>
          忘记锁屏密码
        </button>
        <button type="button" className="link" onClick={onLogout}>
          退出登录
        </button>
      </div>
    </form>
  );
}

function ResetForm({ onBack, onUnlock }: { onBack: () => void; onUnlock: () => void }) {
  const [loginPassword, setLoginPassword] = useState("");
  const [pin, setPin] = useState("");
  const [again, setAgain] = useState("");
  const [error, setError] = useState("");
  const { busy, run } = useRecordAction("reset");
  const incomplete = loginPassword === "" || pin.length < PIN_MIN_LENGTH;

  function submit(e: FormEvent) {
    e.preventDefault();
    if (busy || incomplete) return;
    setError("");
    if (!pinFollowsRule(pin)) return setError(PIN_RULE_MESSAGE);
    if (pin.trim() !== again.trim()) return setError("两次新锁屏密码不一致");
    void run("reset", () => resetPin(loginPassword, pin), {
      done: onUnlock,
      failed: (failure) => setError(errorMessage(failure, "重置失败")),
    });
  }

  return (
    <form className="lock-box" onSubmit={submit}>
      <h2 className="lock-heading">重置锁屏密码</h2>
      <p className="lock-line">用登录密码验证后，设置新的锁屏密码。</p>
      <input
        type="password"
        autoFocus
        autoComplete="current-password"
        placeholder="登录密码"
        aria-label="登录密码"
        value={loginPassword}
        onChange={(e) => setLoginPassword(e.target.value)}
      />
      <PinField value={pin} onChange={setPin} placeholder="新锁屏密码（4–8 位数字）" />
      <PinField value={again} onChange={setAgain} placeholder="确认新锁屏密码" />
      {error && <Banner tone="bad">{error}</Banner>}
      <div className="lock-row">
        <button type="button" disabled={busy} onClick={onBack}>
          返回
        </button>
        <button type="submit" className="primary" disabled={busy || incomplete}>
          {busy ? "保存中…" : "保存"}
        </button>
      </div>
    </form>
  );
}
