import { useState } from "react";
import { errorMessage } from "../../core/apiError";
import { useRecordAction } from "../../core/screen/hooks";
import { Banner } from "../../core/ui/Banner";
import { Dialog } from "../../core/ui/Dialog";
import type { ContactKind } from "../contact";
import { postWithDevice } from "../contactApi";

type NewContactDialogProps = {
  kind: ContactKind;
  onClose: () => void;
  /** Closes the dialog after a success, while it is still open. */
  onCreated: () => void;
  /** Re-reads the list shown now, after a success even once the dialog has gone. */
  onListChanged: () => void;
};

/** Sends the fields as typed; the backend's refusal is the message shown. */
export function NewContactDialog(props: NewContactDialogProps) {
  const { kind, onClose, onCreated, onListChanged } = props;
  const [fields, setFields] = useState({ name: "", phone: "", plate: "", note: "" });
  const [error, setError] = useState("");
  const create = useRecordAction(kind);
  const driver = kind === "driver";
  const edit = (field: keyof typeof fields) => (value: string) =>
    setFields((f) => ({ ...f, [field]: value }));

  function submit() {
    setError("");
    const body = { kind, ...fields, plate: driver ? fields.plate : "" };
    void create.run("create", () => postWithDevice("/contacts", body), {
      done: onCreated,
      failed: (failure) => setError(errorMessage(failure, "保存失败")),
      refresh: onListChanged,
    });
  }

  return (
    <Dialog title={driver ? "新建司机" : "新建货主"} onClose={onClose}>
      <form
        className="contact-form"
        onSubmit={(e) => {
          e.preventDefault();
          submit();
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
          <button type="submit" className="primary" disabled={create.busy}>
            {create.isRunning("create") ? "保存中…" : "保存"}
          </button>
        </div>
      </form>
    </Dialog>
  );
}
