import { useCallback, useEffect, useState } from "react";
import { LockGate } from "../account/lock/LockGate";
import { markLocked } from "../account/lock/lockMark";
import { LoginScreen } from "../account/login/LoginScreen";
import { restoreSession } from "../core/restoreSession";
import { useLatestLoad } from "../core/screen/hooks";
import { clearSession, type Session } from "../core/session";
import { endSessionState } from "../core/sessionState";
import { EmptyText } from "../core/ui/EmptyText";
import { LOGOUT_EVENT } from "../core/windowEvents";
import { AppShell } from "./AppShell";
import { TopLayer } from "./TopLayer";

/** The root: restores a stored Session, then shows the login screen or the locked-down shell. */
export function AppRoot({ stored }: { stored?: Session }) {
  const [session, setSession] = useState(stored);
  const [ready, setReady] = useState(!stored);

  // A mark left beside a Session that could not be read belongs to nobody now.
  useEffect(() => {
    if (!stored) markLocked(false);
  }, [stored]);

  // A change that finishes after the Session has ended or been replaced must not bring it back.
  const replaceSession = useCallback((next: Session) => {
    setSession((current) => (current?.token === next.token ? next : current));
  }, []);

  // Whenever the Session ends, the lock mark and the session's state go with it.
  const endSession = useCallback(() => {
    markLocked(false);
    endSessionState();
    setSession(undefined);
  }, []);

  const logout = useCallback(() => {
    void clearSession();
    endSession();
  }, [endSession]);

  useEffect(() => {
    window.addEventListener(LOGOUT_EVENT, endSession);
    return () => window.removeEventListener(LOGOUT_EVENT, endSession);
  }, [endSession]);

  const { start } = useLatestLoad();
  useEffect(() => {
    if (!stored) return;
    void start(() => restoreSession(stored), {
      done: (restored) => {
        setSession(restored);
        setReady(true);
      },
      failed: () => {
        void clearSession();
        endSession();
        setReady(true);
      },
    });
  }, [start, stored, endSession]);

  let content;
  if (!ready) content = <EmptyText>正在恢复登录…</EmptyText>;
  else if (!session) content = <LoginScreen onSignedIn={setSession} />;
  else
    content = (
      <LockGate session={session} onLogout={logout}>
        <AppShell session={session} onSession={replaceSession} onLogout={logout} />
      </LockGate>
    );

  return (
    <>
      {content}
      <TopLayer />
    </>
  );
}
