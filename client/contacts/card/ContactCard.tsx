import { useEffect, useState } from "react";
import { errorMessage } from "../../core/apiError";
import { useRecordAction } from "../../core/screen/hooks";
import { formatTimestamp } from "../../core/time";
import { Banner } from "../../core/ui/Banner";
import { Dialog } from "../../core/ui/Dialog";
import { contactDisplayName, type Contact, type ContactKind } from "../contact";
import { postWithDevice } from "../contactApi";
import { phoneChangeBanner } from "../contactDetail";
import { rowKeys } from "../rowKeys";
import { addFollowUp, copyNumber, saveContact } from "./cardActions";
import { ContactEditor } from "./ContactEditor";
import { AppointmentSection } from "../appointments/AppointmentSection";
import { bookAppointment, cancelAppointment } from "../appointments/bookAppointment";
import type { AppointmentPurpose } from "../appointments/appointment";
import { TransferDialog } from "../transfer/TransferDialog";
import { RelatedOrdersDialog } from "./RelatedOrdersDialog";
import { useContactCard } from "./useContactCard";
import "./contactCard.css";

/** The card's link to the address book's error line and success notice. */
export type CardReport = {
  clear: () => void;
  notice: (text: string) => void;
  error: (text: string) => void;
};

/** The contact on the card; `opened` counts presses so pressing the same row opens it again. */
export type CardSelection = { contact: Contact; opened: number };

export type ContactCardProps = {
  /** The address book keys the card by the contact's id; a new `opened` opens it again. */
  selection: CardSelection;
  /** The address book's tab: it decides the purposes offered when booking. */
  tab: ContactKind;
  /** Changes when the address book's tab or scope changes. */
  filterKey: string;
  isManager: boolean;
  notice: string;
  report: CardReport;
  /** Re-reads the list the address book shows now. */
  onListChanged: () => void;
  onClosed: () => void;
  openOrder: (orderId: number) => void;
};

// What a pressed button reads while its call runs.
const RUNNING_LABEL = "提交中…";

export function ContactCard({
  selection,
  tab,
  filterKey,
  isManager,
  notice,
  report,
  onListChanged,
  onClosed,
  openOrder,
}: ContactCardProps) {
  const { state, openings, open, setForm, setFollowUps } = useContactCard(selection.contact);
  const [followUp, setFollowUp] = useState("");
  const [dialog, setDialog] = useState<"orders" | "delete" | "transfer" | null>(null);
  const { contact, form, phoneChange, followUps, appointments } = state;
  const action = useRecordAction(contact.id);
  const { busy, isRunning } = action;

  // A new press on the row opens the card again with nothing typed and no dialog. Compared while
  // drawing, not in the effect: its first run would wipe text typed just as the card showed.
  const [openedFor, setOpenedFor] = useState(selection);
  if (openedFor !== selection) {
    setOpenedFor(selection);
    setFollowUp("");
    setDialog(null);
  }
  useEffect(() => {
    void open(selection.contact);
  }, [selection, open]);

  /**
   * Runs one button's call: messages cleared, the button busy, a failure in the error line. The
   * card ends with its contact, so an answer that comes after a switch lands nowhere; only
   * `refresh` (the list shown now) still runs.
   */
  function act<T>(
    tag: string,
    fallback: string,
    send: () => Promise<T>,
    handlers: { done?: (answer: T) => void; refresh?: () => void } = {},
  ) {
    report.clear();
    void action.run(tag, send, {
      ...handlers,
      failed: (failure) => report.error(errorMessage(failure, fallback)),
    });
  }

  const save = () =>
    act("save", "保存失败", () => saveContact(contact.id, form), {
      done: (outcome) => {
        report.notice(outcome.notice);
        if (outcome.contact) void open(outcome.contact);
      },
      refresh: onListChanged,
    });

  const withdraw = () =>
    act(
      "withdraw",
      "撤回失败",
      () => postWithDevice("/contacts/phone-change/cancel", { id: contact.id }),
      { done: () => void open(contact) },
    );

  const copy = () => act("copy", "取号失败", () => copyNumber(contact.id), { done: report.notice });

  const remove = () => {
    setDialog(null);
    act("delete", "删除失败", () => postWithDevice("/contacts/delete", { id: contact.id }), {
      done: onClosed,
      refresh: onListChanged,
    });
  };

  const saveFollowUp = () =>
    act("followUp", "跟进保存失败", () => addFollowUp(contact.id, followUp), {
      done: (list) => {
        setFollowUps(list);
        setFollowUp("");
      },
    });

  const book = (purpose: AppointmentPurpose, pickedTime: string, booked: () => void) =>
    act("book", "预约失败", () => bookAppointment(contact.id, contact.name, purpose, pickedTime), {
      done: (bookedNotice) => {
        report.notice(bookedNotice);
        booked();
        void open(contact);
      },
    });

  const cancelBooking = (appointmentId: number) =>
    act(`cancel-${appointmentId}`, "取消失败", () => cancelAppointment(appointmentId), {
      done: () => void open(contact),
    });

  const change = phoneChange && phoneChangeBanner(phoneChange);
  const followUpKeys = rowKeys(followUps, (item) => item.id);

  return (
    <div className="contact-card">
      <h3 className="contact-card-name">{contactDisplayName(contact)}</h3>
      <p className="muted">
        {contact.ownerName}
        {contact.phonePending && " · 电话修改待审核"}
      </p>
      {change && (
        <div className={`banner banner-${change.tone} phone-change`}>
          <span>{change.text}</span>
          {phoneChange.status === "pending" && (
            <button type="button" disabled={busy} onClick={withdraw}>
              {isRunning("withdraw") ? RUNNING_LABEL : "撤回"}
            </button>
          )}
        </div>
      )}
      <ContactEditor kind={contact.kind} form={form} onChange={setForm} />
      <p className="muted">改电话会提交审核。通过之前，列表和拨打仍用现在的号码。</p>
      {notice && <Banner tone="ok">{notice}</Banner>}
      <div className="contact-actions">
        <button
          type="button"
          className="primary"
          disabled={form.name.trim() === "" || busy}
          onClick={save}
        >
          {isRunning("save") ? "保存中…" : "保存资料"}
        </button>
        <button type="button" disabled={busy} onClick={copy}>
          {isRunning("copy") ? "取号中…" : "复制号码"}
        </button>
        <button type="button" onClick={() => setDialog("orders")}>
          相关订单
        </button>
        {isManager && (
          <button type="button" onClick={() => setDialog("transfer")}>
            划转
          </button>
        )}
        <button
          type="button"
          className="danger"
          disabled={busy}
          onClick={() => setDialog("delete")}
        >
          {isRunning("delete") ? RUNNING_LABEL : "删除"}
        </button>
      </div>
      <label className="contact-field">
        <span>跟进</span>
        <textarea rows={3} value={followUp} onChange={(e) => setFollowUp(e.target.value)} />
      </label>
      <div className="contact-actions">
        <button type="button" disabled={followUp.trim() === "" || busy} onClick={saveFollowUp}>
          {isRunning("followUp") ? "保存中…" : "保存跟进"}
        </button>
      </div>
      <AppointmentSection
        tab={tab}
        appointments={appointments}
        resetKey={`${filterKey}/${openings}`}
        busy={busy}
        isRunning={isRunning}
        onBook={book}
        onCancel={cancelBooking}
      />
      <ul className="follow-ups">
        {followUps.map((item, index) => (
          <li key={followUpKeys[index]}>
            <div className="follow-up-content">{item.content}</div>
            <div className="muted">{formatTimestamp(item.createdAt)}</div>
          </li>
        ))}
      </ul>
      {dialog === "orders" && (
        <RelatedOrdersDialog
          contactId={contact.id}
          contactName={contact.name}
          openOrder={openOrder}
          onClose={() => setDialog(null)}
        />
      )}
      {dialog === "transfer" && (
        <TransferDialog
          contact={contact}
          onClose={() => setDialog(null)}
          onTransferred={(text) => {
            onClosed();
            report.notice(text);
          }}
          onListChanged={onListChanged}
        />
      )}
      {dialog === "delete" && (
        <Dialog title="删除联系人" onClose={() => setDialog(null)}>
          <p>删除后，{contactDisplayName(contact)}不再出现在通讯录里。确定删除吗？</p>
          <div className="contact-actions">
            <button type="button" className="danger" onClick={remove}>
              删除
            </button>
            <button type="button" onClick={() => setDialog(null)}>
              取消
            </button>
          </div>
        </Dialog>
      )}
    </div>
  );
}
