import { useEffect, useState } from "react";
import { apiRequest } from "../../core/api";
import { errorMessage } from "../../core/apiError";
import { getDeviceProfile } from "../../core/device";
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
  const [loading, setLoading] = useState(true);
  const [saving, setSaving] = useState(false);
  const [error, setError] = useState("");

  useEffect(() => {
    let open = true;
    (async () => {
      try {
        const { id } = await getDeviceProfile();
        const answer = await apiRequest("POST", "/contacts/from-order/preview", {
          body: { orderId, party, deviceId: id },
        });
        if (open) setDraft(readPreview(answer));
      } catch (failure) {
        if (open) setError(errorMessage(failure, "加载失败"));
      }
      if (open) setLoading(false);
    })();
    return () => {
      open = false;
    };
  }, [orderId, party]);

  async function save() {
    setSaving(true);
    setError("");
    try {
      const { id } = await getDeviceProfile();
      const answer = await apiRequest("POST", "/contacts/from-order", {
        body: saveBody(orderId, party, draft, id),
      });
      onNotice(savedNotice(answer));
    } catch (failure) {
      setError(errorMessage(failure, "保存失败"));
      setSaving(false);
    }
  }

  const set = (patch: Partial<ContactDraft>) => setDraft((d) => ({ ...d, ...patch }));
  const warning = draftWarning(draft);

  return (
    <Dialog title={partyTitle(party)} onClose={onClose}>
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
        <button type="button" disabled={saving} onClick={onClose}>
          取消
        </button>
        <button
          type="button"
          className="primary"
          disabled={saving || loading || !canSave(draft.phone)}
          onClick={() => void save()}
        >
          {submitLabel(saving, draft.phone)}
        </button>
      </div>
    </Dialog>
  );
}
