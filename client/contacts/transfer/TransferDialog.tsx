import { useEffect, useState } from "react";
import { errorMessage } from "../../core/apiError";
import { Banner } from "../../core/ui/Banner";
import { Dialog } from "../../core/ui/Dialog";
import { EmptyText } from "../../core/ui/EmptyText";
import { transferCandidates, transferNotice, transferTitle, type Colleague } from "../colleague";
import type { Contact } from "../contact";
import { postWithDevice } from "../contactApi";
import { activeColleagues } from "./colleagueLists";
import "./transfer.css";

type TransferDialogProps = {
  contact: Contact;
  onClose: () => void;
  onTransferred: (notice: string) => void;
};

/** Pressing a colleague moves the contact at once. */
export function TransferDialog({ contact, onClose, onTransferred }: TransferDialogProps) {
  const [colleagues, setColleagues] = useState<Colleague[] | null>(null);
  const [error, setError] = useState("");
  const [busy, setBusy] = useState(false);

  useEffect(() => {
    let current = true;
    activeColleagues().then(
      (list) => current && setColleagues(transferCandidates(list, contact.ownerEmployeeId)),
      (failure: unknown) => current && setError(errorMessage(failure, "加载同事失败")),
    );
    return () => {
      current = false;
    };
  }, [contact.ownerEmployeeId]);

  async function transfer(colleague: Colleague) {
    setError("");
    setBusy(true);
    try {
      await postWithDevice("/contacts/transfer", {
        id: contact.id,
        toEmployeeId: colleague.id,
      });
      onTransferred(transferNotice(contact.name, colleague.name));
    } catch (failure) {
      setError(errorMessage(failure, "划转失败"));
      setBusy(false);
    }
  }

  return (
    <Dialog title={transferTitle(contact.name)} onClose={onClose}>
      <p className="muted">划转后，这名客户只出现在新跟进人的通讯录里。</p>
      {error && <Banner tone="bad">{error}</Banner>}
      {colleagues?.length === 0 && !error && <EmptyText>没有可接手的同事。</EmptyText>}
      {colleagues && colleagues.length > 0 && (
        <ul className="colleague-rows">
          {colleagues.map((colleague) => (
            <li key={colleague.id}>
              <button type="button" disabled={busy} onClick={() => void transfer(colleague)}>
                {colleague.name}
              </button>
            </li>
          ))}
        </ul>
      )}
    </Dialog>
  );
}
