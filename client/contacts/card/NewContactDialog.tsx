import { useState } from "react";
import { errorMessage } from "../../core/apiError";
import { Banner } from "../../core/ui/Banner";
import { Dialog } from "../../core/ui/Dialog";
import type { ContactKind } from "../contact";
import { postWithDevice } from "../contactApi";

type NewContactDialogProps = { kind: ContactKind; onClose: () => void; onCreated: () => void };

/** Sends the fields as typed; the backend's refusal is the message shown. */
export function NewContactDialog({ kind, onClose, onCreated }: NewContactDialogProps) {
  const [fields, setFields] = useState({ name: "", phone: "", plate: "", note: "" });
  const [error, setError] = useState("");
  const [busy, setBusy] = useState(false);
  const driver = kind === "driver";
  const edit = (field: keyof typeof fields) => (value: string) =>
    setFields((f) => ({ ...f, [field]: value }));

  async function submit() {
    setError("");
    setBusy(true);
    try {
      await postWithDevice("/contacts", {
        kind,
        ...fields,
        plate: driver ? fields.plate : "",
      });
      onCreated();
    } catch (failure) {
      setError(errorMessage(failure, "保存失败"));
      setBusy(false);
    }
  }

  return (
    <Dialog title={driver ? "新建司机" : "新建货主"} onClose={onClose}>
      <form
        className="contact-form"
        onSubmit={(e) => {
          e.preventDefault();
          void submit();
        }}
      >
        <input
          type="text"
          placeholder="姓名"
          value={fields.name}
          onChange={(e) => edit("name")(e.target.value)}
        />
        <input
          type="text"
          placeholder="电话"
          value={fields.phone}
          onChange={(e) => edit("phone")(e.target.value)}
        />
        {driver && (
          <input
            type="text"
            placeholder="车牌"
            value={fields.plate}
            onChange={(e) => edit("plate")(e.target.value)}
          />
        )}
        <textarea
          placeholder="备注"
          rows={3}
          value={fields.note}
          onChange={(e) => edit("note")(e.target.value)}
        />
        {error && <Banner tone="bad">{error}</Banner>}
        <div className="contact-actions">
          <button type="submit" className="primary" disabled={busy}>
            {busy ? "保存中…" : "保存"}
          </button>
        </div>
      </form>
    </Dialog>
  );
}
