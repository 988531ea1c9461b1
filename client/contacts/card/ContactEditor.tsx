import type { ContactForm } from "../contactCard";

type ContactEditorProps = {
  kind: string;
  form: ContactForm;
  onChange: (form: ContactForm) => void;
};

/** Name, phone, the plate for drivers, and the note. */
export function ContactEditor({ kind, form, onChange }: ContactEditorProps) {
  const field = (key: keyof ContactForm) => ({
    value: form[key],
    onChange: (e: { target: { value: string } }) => onChange({ ...form, [key]: e.target.value }),
  });
  return (
    <div className="contact-form">
      <label className="contact-field">
        <span>姓名</span>
        <input type="text" {...field("name")} />
      </label>
      <label className="contact-field">
        <span>电话</span>
        <input type="text" {...field("phone")} />
      </label>
      {kind === "driver" && (
        <label className="contact-field">
          <span>车牌</span>
          <input type="text" {...field("plate")} />
        </label>
      )}
      <label className="contact-field">
        <span>备注</span>
        <textarea rows={3} {...field("note")} />
      </label>
    </div>
  );
}
