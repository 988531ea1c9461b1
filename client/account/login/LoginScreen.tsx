import { useEffect, useState, type FormEvent } from "react";
import { errorMessage } from "../../core/apiError";
import { useRecordAction } from "../../core/screen/hooks";
import { markStartUp, reportFirstPaint } from "../../core/firstPaint";
import type { Session } from "../../core/session";
import { Banner } from "../../core/ui/Banner";
import { DocumentViewer } from "./DocumentViewer";
import type { LegalDocId } from "./documents/legalBlock";
import logoUrl from "./login-logo.png";
import { signIn } from "./signIn";
import "./login.css";

export function LoginScreen({ onSignedIn }: { onSignedIn: (session: Session) => void }) {
  const [account, setAccount] = useState("");
  const [password, setPassword] = useState("");
  const [agreed, setAgreed] = useState(false);
  const [viewing, setViewing] = useState<LegalDocId | null>(null);
  const [error, setError] = useState("");
  const { busy, run } = useRecordAction("login");

  useEffect(() => {
    markStartUp("first_render");
    // A frame callback runs just before the paint; the task queued from it runs after it.
    let timer = 0;
    const frame = requestAnimationFrame(() => {
      timer = window.setTimeout(reportFirstPaint, 0);
    });
    return () => {
      cancelAnimationFrame(frame);
      window.clearTimeout(timer);
    };
  }, []);

  const complete = account.trim() !== "" && password !== "";

  function submit(e: FormEvent) {
    e.preventDefault();
    if (busy || !complete) return;
    if (!agreed) {
      setError("请先阅读并同意用户协议和隐私政策");
      return;
    }
    setError("");
    void run("login", () => signIn(account, password), {
      done: onSignedIn,
      failed: (failure) => setError(errorMessage(failure, "登录失败")),
    });
  }

  return (
    <div className="login-screen">
      <section className="login-intro">
        <img className="login-logo" src={logoUrl} width={64} height={64} alt="" />
        <h1 className="login-brand">Varnik</h1>
        <p className="login-tagline">电脑上接单、跟单、记业绩。和手机端同一套账号、同一套订单。</p>
      </section>
      <section className="login-panel-column">
        <form className="login-panel" onSubmit={submit}>
          <h2 className="login-heading">员工登录</h2>
          <p className="login-hint">使用Varnik CRM 的员工账号</p>
          <label className="login-field">
            <span>账号</span>
            <input
              type="text"
              autoFocus
              autoComplete="username"
              value={account}
              onChange={(e) => setAccount(e.target.value)}
            />
          </label>
          <label className="login-field">
            <span>密码</span>
            <input
              type="password"
              autoComplete="current-password"
              value={password}
              onChange={(e) => setPassword(e.target.value)}
            />
          </label>
          {error && <Banner tone="bad">{error}</Banner>}
          <div className="login-agreement">
            <input
              type="checkbox"
              aria-label="同意用户协议和隐私政策"
              checked={agreed}
              onChange={(e) => setAgreed(e.target.checked)}
            />
            <span>我已阅读并同意</span>
            <button type="button" className="link" onClick={() => setViewing("terms")}>
              《用户协议》
            </button>
            <span>和</span>
            <button type="button" className="link" onClick={() => setViewing("privacy")}>
              《隐私政策》
            </button>
          </div>
          <button type="submit" className="primary login-submit" disabled={busy || !complete}>
            {busy ? "正在登录…" : "登录"}
          </button>
        </form>
      </section>
      {viewing && (
        <DocumentViewer doc={viewing} onClose={() => setViewing(null)} onSwitch={setViewing} />
      )}
    </div>
  );
}
