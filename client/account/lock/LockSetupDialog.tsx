import { useState, type FormEvent } from "react";
import { errorMessage } from "../../core/apiError";
import { useRecordAction } from "../../core/screen/hooks";
import { Banner } from "../../core/ui/Banner";
import { setFirstPin } from "./lockApi";
import { PinField } from "./PinField";
import { PIN_MIN_LENGTH, PIN_RULE_MESSAGE, pinFollowsRule } from "./pinRule";

/** The compulsory first setting of the lock password: no way to skip it. */
export function LockSetupDialog({ onDone }: { onDone: () => void }) {
  const [pin, setPin] = useState("");
  const [again, setAgain] = useState("");
  const [error, setError] = useState("");
  const { busy, run } = useRecordAction("setup");

  function submit(e: FormEvent) {
    e.preventDefault();
    if (busy || pin.length < PIN_MIN_LENGTH) return;
    setError("");
    if (!pinFollowsRule(pin)) return setError(PIN_RULE_MESSAGE);
    if (pin.trim() !== again.trim()) return setError("两次密码不一致");
    void run("setup", () => setFirstPin(pin), {
      done: onDone,
      failed: (failure) => setError(errorMessage(failure, "设置失败")),
    });
  }

  return (
    <form className="lock-box" onSubmit={submit}>
      <h2 className="lock-heading">设置锁屏密码</h2>
      <p className="lock-line">跟账号走，换电脑也通用。5 分钟不操作会自动锁屏。</p>
      <PinField value={pin} onChange={setPin} placeholder="锁屏密码（4–8 位数字）" autoFocus />
      <PinField value={again} onChange={setAgain} placeholder="再输入一次" />
      {error && <Banner tone="bad">{error}</Banner>}
      <button type="submit" className="primary" disabled={busy || pin.length < PIN_MIN_LENGTH}>
        {busy ? "保存中…" : "保存并进入"}
      </button>
    </form>
  );
}
