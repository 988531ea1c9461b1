import { useState, type FormEvent } from "react";
import { PinField } from "../lock/PinField";
import { canSavePin, EMPTY_FIELDS, type PasswordFields } from "./passwordForms";
import { MineCard } from "./MineCard";

type PinChangeFormProps = {
  busy: boolean;
  /** Runs the change; resolves true when it succeeded, so the fields empty. */
  onSave: (fields: PasswordFields) => Promise<boolean>;
};

export function PinChangeForm({ busy, onSave }: PinChangeFormProps) {
  const [fields, setFields] = useState(EMPTY_FIELDS);
  const set = (key: keyof PasswordFields) => (value: string) =>
    setFields((f) => ({ ...f, [key]: value }));
  const submit = async (e: FormEvent) => {
    e.preventDefault();
    if (busy || !canSavePin(fields)) return;
    if (await onSave(fields)) setFields(EMPTY_FIELDS);
  };
  return (
    <MineCard
      title="修改锁屏密码"
      line={<p className="mine-line">跟账号走，换电脑也通用。5 分钟不操作会自动锁屏</p>}
    >
      <form className="mine-form" onSubmit={(e) => void submit(e)}>
        <PinField value={fields.current} onChange={set("current")} placeholder="当前锁屏密码" />
        <PinField
          value={fields.next}
          onChange={set("next")}
          placeholder="新锁屏密码（4–8 位数字）"
        />
        <PinField value={fields.confirm} onChange={set("confirm")} placeholder="确认新锁屏密码" />
        <div className="mine-buttons">
          <button type="submit" className="primary" disabled={busy || !canSavePin(fields)}>
            {busy ? "保存中…" : "保存锁屏密码"}
          </button>
        </div>
      </form>
    </MineCard>
  );
}
