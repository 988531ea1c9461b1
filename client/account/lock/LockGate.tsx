import { useCallback, useEffect, useRef, useState, type ReactNode } from "react";
import { useLatestLoad } from "../../core/screen/hooks";
import type { Session } from "../../core/session";
import { LAYER_RANK } from "../../core/ui/modalLayer";
import { useModalLayer } from "../../core/ui/useModalLayer";
import { MANUAL_LOCK_EVENT } from "../../core/windowEvents";
import { DesktopLockedProvider } from "./desktopLocked";
import { fetchLockStatus } from "./lockApi";
import { isLockMarked, markLocked } from "./lockMark";
import { LockScreen } from "./LockScreen";
import { LockSetupDialog } from "./LockSetupDialog";
import { useIdleTimer } from "./useIdleTimer";
import "./lock.css";

type LockGateProps = { session: Session; onLogout: () => void; children: ReactNode };

type GateState = { loaded: boolean; needsSetup: boolean; locked: boolean };

const LOADING: GateState = { loaded: false, needsSetup: false, locked: false };

/** Keeps the shell beneath a lock until the account has a lock password and the user is present. */
export function LockGate({ session, onLogout, children }: LockGateProps) {
  const [gate, setGate] = useState<GateState>(LOADING);
  const { id, token } = session;
  const { start } = useLatestLoad();

  useEffect(() => {
    setGate(LOADING);
    void start(() => fetchLockStatus(token), {
      // An account without a lock password goes to setup even when the mark is present.
      done: (hasPin) =>
        setGate({ loaded: true, needsSetup: !hasPin, locked: hasPin && isLockMarked() }),
      failed: () => setGate({ loaded: true, needsSetup: true, locked: false }),
    });
  }, [start, id, token]);

  const running = gate.loaded && !gate.needsSetup;

  const setLocked = useCallback((locked: boolean) => {
    markLocked(locked);
    setGate((g) => ({ ...g, locked }));
  }, []);

  const lockIfRunning = useCallback(() => {
    if (running) setLocked(true);
  }, [running, setLocked]);

  useIdleTimer(running && !gate.locked, lockIfRunning);

  useEffect(() => {
    window.addEventListener(MANUAL_LOCK_EVENT, lockIfRunning);
    return () => window.removeEventListener(MANUAL_LOCK_EVENT, lockIfRunning);
  }, [lockIfRunning]);

  const finishSetup = () => {
    markLocked(false);
    setGate({ loaded: true, needsSetup: false, locked: false });
  };

  let overlay: ReactNode = null;
  if (!gate.loaded) overlay = <div className="lock-box lock-loading">加载中…</div>;
  else if (gate.needsSetup) overlay = <LockSetupDialog onDone={finishSetup} />;
  else if (gate.locked)
    overlay = (
      <LockScreen session={session} onUnlock={() => setLocked(false)} onLogout={onLogout} />
    );

  const overlayRef = useRef<HTMLDivElement>(null);
  useModalLayer(overlayRef, LAYER_RANK.lock, { shown: overlay !== null });

  return (
    <>
      <div className="lock-beneath" inert={overlay !== null}>
        <DesktopLockedProvider value={overlay !== null}>{children}</DesktopLockedProvider>
      </div>
      {overlay && (
        <div ref={overlayRef} className="lock-overlay">
          {overlay}
        </div>
      )}
    </>
  );
}
