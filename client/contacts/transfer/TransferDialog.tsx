import { useEffect, useState } from "react";
import { errorMessage } from "../../core/apiError";
import { useLatestLoad, useRecordAction } from "../../core/screen/hooks";
import { Banner } from "../../core/ui/Banner";
import { Dialog } from "../../core/ui/Dialog";
import { EmptyText } from "../../core/ui/EmptyText";
import { transferCandidates, transferNotice, transferTitle, type Colleague } from "../colleague";
import type { Contact } from "../contact";
import { postWithDevice } from "../contactApi";
import { rowKeys } from "../rowKeys";
import { activeColleagues } from "./colleagueLists";
import "./transfer.css";

type TransferDialogProps = {
  contact: Contact;
  onClose: () => void;
  /** The success text, while the dialog is still open. */
  onTransferred: (notice: string) => void;
  /** Re-reads the list shown now, after a success even once the dialog has gone. */
  onListChanged: () => void;
};

/** Pressing a colleague moves the contact at once. */
export function TransferDialog(props: TransferDialogProps) {
  const { contact, onClose, onTransferred, onListChanged } = props;
  const [colleagues, setColleagues] = useState<Colleague[] | null>(null);
  const [error, setError] = useState("");
  const { start } = useLatestLoad();
  const transfer = useRecordAction(contact.id);

  useEffect(() => {
    void start(activeColleagues, {
      done: (list) => setColleagues(transferCandidates(list, contact.ownerEmployeeId)),
      failed: (failure) => setError(errorMessage(failure, "加载同事失败")),
    });
  }, [start, contact.ownerEmployeeId]);

  function send(colleague: Colleague) {
    setError("");
    void transfer.run(
      `to-${colleague.id}`,
      () => postWithDevice("/contacts/transfer", { id: contact.id, toEmployeeId: colleague.id }),
      {
        done: () => onTransferred(transferNotice(contact.name, colleague.name)),
        failed: (failure) => setError(errorMessage(failure, "划转失败")),
        refresh: onListChanged,
      },
    );
  }

  const keys = rowKeys(colleagues ?? [], (colleague) => colleague.id);
  return (
    <Dialog title={transferTitle(contact.name)} onClose={onClose}>
      <p className="muted">划转后，这名客户只出现在新跟进人的通讯录里。</p>
      {error && <Banner tone="bad">{error}</Banner>}
      {colleagues?.length === 0 && !error && <EmptyText>没有可接手的同事。</EmptyText>}
      {colleagues && colleagues.length > 0 && (
        <ul className="colleague-rows">
          {colleagues.map((colleague, index) => (
            <li key={keys[index]}>
              <button type="button" disabled={transfer.busy} onClick={() => send(colleague)}>
                {transfer.isRunning(`to-${colleague.id}`) ? "划转中…" : colleague.name}
              </button>
            </li>
          ))}
        </ul>
      )}
    </Dialog>
  );
}
