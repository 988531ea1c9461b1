import { useState, type FormEvent, type ReactNode } from "react";
import { canSaveLoginPassword, EMPTY_FIELDS, type PasswordFields } from "./passwordForms";
import { MineCard } from "./MineCard";
import { PasswordField } from "./PasswordField";

type LoginPasswordFormProps = {
  busy: boolean;
  onSave: (fields: PasswordFields) => Promise<boolean>;
  /** The page's banners, shown between the fields and the buttons. */
  banners: ReactNode;
  /** The buttons that follow "保存" in its row. */
  moreButtons: ReactNode;
};

export function LoginPasswordForm({ busy, onSave, banners, moreButtons }: LoginPasswordFormProps) {
  const [fields, setFields] = useState(EMPTY_FIELDS);
  const set = (key: keyof PasswordFields) => (value: string) =>
    setFields((f) => ({ ...f, [key]: value }));
  const ready = canSaveLoginPassword(fields);
  const submit = async (e: FormEvent) => {
    e.preventDefault();
    if (busy || !ready) return;
    if (await onSave(fields)) setFields(EMPTY_FIELDS);
  };
  return (
    <MineCard title="修改登录密码">
      <form className="mine-form" onSubmit={(e) => void submit(e)}>
        <PasswordField
          value={fields.current}
          onChange={set("current")}
          placeholder="当前密码"
          autoComplete="current-password"
        />
        <PasswordField
          value={fields.next}
          onChange={set("next")}
          placeholder="新密码（至少 6 位）"
          autoComplete="new-password"
        />
        <PasswordField
          value={fields.confirm}
          onChange={set("confirm")}
          placeholder="确认新密码"
          autoComplete="new-password"
        />
        {banners}
        <div className="mine-buttons">
          <button type="submit" className="primary" disabled={busy || !ready}>
            {busy ? "保存中…" : "保存"}
          </button>
          {moreButtons}
        </div>
      </form>
    </MineCard>
  );
}
