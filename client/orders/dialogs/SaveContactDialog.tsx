import { useEffect, useState } from "react";
import { apiRequest } from "../../core/api";
import { errorMessage } from "../../core/apiError";
import { getDeviceProfile } from "../../core/device";
import { useLatestLoad, useRecordAction } from "../../core/screen/hooks";
import { Banner } from "../../core/ui/Banner";
import { Dialog } from "../../core/ui/Dialog";
import { phoneInputDigits } from "../virtualNumber";
import {
  canSave,
  draftWarning,
  partyTitle,
  readPreview,
  saveBody,
  savedNotice,
  submitLabel,
  type ContactDraft,
  type Party,
} from "./saveToContacts";

type SaveContactDialogProps = {
  orderId: number;
  party: Party;
  onClose: () => void;
  onNotice: (text: string) => void;
};

const EMPTY_DRAFT: ContactDraft = { name: "", phone: "", plate: "", hint: "" };

export function SaveContactDialog({ orderId, party, onClose, onNotice }: SaveContactDialogProps) {
  const [draft, setDraft] = useState<ContactDraft>(EMPTY_DRAFT);
  const [error, setError] = useState("");
  const { loading, start } = useLatestLoad(true);
  const saving = useRecordAction(`${orderId}:${party}`);

  useEffect(() => {
    const preview = async () => {
      const { id } = await getDeviceProfile();
      return apiRequest("POST", "/contacts/from-order/preview", {
        body: { orderId, party, deviceId: id },
      });
    };
    void start(preview, {
      done: (answer) => setDraft(readPreview(answer)),
      failed: (failure) => setError(errorMessage(failure, "加载失败")),
    });
  }, [orderId, party, start]);

  function save() {
    setError("");
    const send = async () => {
      const { id } = await getDeviceProfile();
      return apiRequest("POST", "/contacts/from-order", {
        body: saveBody(orderId, party, draft, id),
      });
    };
    void saving.run("save", send, {
      done: (answer) => onNotice(savedNotice(answer)),
      failed: (failure) => setError(errorMessage(failure, "保存失败")),
    });
  }

  const set = (patch: Partial<ContactDraft>) => setDraft((d) => ({ ...d, ...patch }));
  const warning = draftWarning(draft);

  return (
    <Dialog title={partyTitle(party)} onClose={() => !saving.busy && onClose()}>
      {loading ? (
        <p className="muted">加载中…</p>
      ) : (
        <div className="form-stack">
          <p className="muted">可改成真号后再存。虚拟号过期后往往打不通。</p>
          <input
            type="text"
            placeholder="姓名"
            aria-label="姓名"
            maxLength={40}
            autoFocus
            value={draft.name}
            onChange={(e) => set({ name: e.target.value })}
          />
          <input
            type="text"
            inputMode="numeric"
            placeholder="电话"
            aria-label="电话"
            value={draft.phone}
            onChange={(e) => set({ phone: phoneInputDigits(e.target.value) })}
          />
          {party === "driver" && (
            <input
              type="text"
              placeholder="车牌，可空"
              aria-label="车牌"
              maxLength={16}
              value={draft.plate}
              onChange={(e) => set({ plate: e.target.value })}
            />
          )}
          {warning && <Banner tone="warn">{warning}</Banner>}
        </div>
      )}
      {error && <p className="error-line">{error}</p>}
      <div className="dialog-actions">
        <button type="button" disabled={saving.busy} onClick={onClose}>
          取消
        </button>
        <button
          type="button"
          className="primary"
          disabled={saving.busy || loading || !canSave(draft.phone)}
          onClick={save}
        >
          {submitLabel(saving.busy, draft.phone)}
        </button>
      </div>
    </Dialog>
  );
}
