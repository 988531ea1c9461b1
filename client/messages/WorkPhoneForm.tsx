import type { FormEvent } from "react";

type WorkPhoneFormProps = {
  value: string;
  onChange: (value: string) => void;
  busy: boolean;
  onSave: () => void;
};

/** The user's registered work mobile; any typing is kept, only its digits are sent. */
export function WorkPhoneForm({ value, onChange, busy, onSave }: WorkPhoneFormProps) {
  const submit = (e: FormEvent) => {
    e.preventDefault();
    if (!busy) onSave();
  };
  return (
    <form className="work-phone" onSubmit={submit}>
      <label className="work-phone-label" htmlFor="work-phone">
        工作手机
      </label>
      <input
        id="work-phone"
        type="text"
        inputMode="tel"
        placeholder="登记用来核对是谁在联系客户"
        value={value}
        onChange={(e) => onChange(e.target.value)}
      />
      <button type="submit" className="primary" disabled={busy}>
        {busy ? "保存中…" : "保存号码"}
      </button>
    </form>
  );
}
