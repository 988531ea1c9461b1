import { useEffect, useState } from "react";
import { errorMessage } from "../../core/apiError";
import { formatTimestamp } from "../../core/time";
import { Banner } from "../../core/ui/Banner";
import { Dialog } from "../../core/ui/Dialog";
import { EmptyText } from "../../core/ui/EmptyText";
import { contactDisplayName, type Contact, type ContactKind } from "../contact";
import { postWithDevice } from "../contactApi";
import { phoneChangeBanner } from "../contactDetail";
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
  selection: CardSelection | null;
  /** The address book's tab: it decides the purposes offered when booking. */
  tab: ContactKind;
  /** Changes when the address book's tab or scope changes. */
  filterKey: string;
  isManager: boolean;
  notice: string;
  report: CardReport;
  onListChanged: () => void;
  onClosed: () => void;
  openOrder: (orderId: number) => void;
};

type Busy = "save" | "withdraw" | "copy" | "delete" | "followUp" | "book" | "cancel" | null;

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
  const { state, openings, open, close, setForm, setFollowUps } = useContactCard();
  const [busy, setBusy] = useState<Busy>(null);
  const [followUp, setFollowUp] = useState("");
  const [dialog, setDialog] = useState<"orders" | "delete" | "transfer" | null>(null);

  useEffect(() => {
    if (selection) void open(selection.contact);
    else close();
    setFollowUp("");
    setDialog(null);
  }, [selection, open, close]);

  if (!state) return <EmptyText>选择一位联系人</EmptyText>;
  const { contact, form, phoneChange, followUps, appointments } = state;

  /**
   * Runs one button's call: messages cleared, the button busy, a failure in the error line.
   * Yields whether it succeeded.
   */
  async function act(which: Busy, fallback: string, run: () => Promise<void>) {
    report.clear();
    setBusy(which);
    try {
      await run();
      return true;
    } catch (failure) {
      report.error(errorMessage(failure, fallback));
      return false;
    } finally {
      setBusy(null);
    }
  }

  const save = () =>
    act("save", "保存失败", async () => {
      const outcome = await saveContact(contact.id, form);
      report.notice(outcome.notice);
      onListChanged();
      if (outcome.contact) await open(outcome.contact);
    });

  const withdraw = () =>
    act("withdraw", "撤回失败", async () => {
      await postWithDevice("/contacts/phone-change/cancel", { id: contact.id });
      await open(contact);
    });

  const copy = () =>
    act("copy", "取号失败", async () => report.notice(await copyNumber(contact.id)));

  const remove = () =>
    act("delete", "删除失败", async () => {
      setDialog(null);
      await postWithDevice("/contacts/delete", { id: contact.id });
      onClosed();
      onListChanged();
    });

  const saveFollowUp = () =>
    act("followUp", "跟进保存失败", async () => {
      setFollowUps(await addFollowUp(contact.id, followUp));
      setFollowUp("");
    });

  const book = (purpose: AppointmentPurpose, pickedTime: string) =>
    act("book", "预约失败", async () => {
      const booked = await bookAppointment(contact.id, contact.name, purpose, pickedTime);
      booked.downloadCalendar();
      report.notice(booked.notice);
      void open(contact);
    });

  const cancelBooking = (appointmentId: number) =>
    act("cancel", "取消失败", async () => {
      await cancelAppointment(appointmentId);
      await open(contact);
    });

  const change = phoneChange && phoneChangeBanner(phoneChange);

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
            <button type="button" disabled={busy !== null} onClick={() => void withdraw()}>
              撤回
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
          disabled={form.name.trim() === "" || busy !== null}
          onClick={() => void save()}
        >
          {busy === "save" ? "保存中…" : "保存资料"}
        </button>
        <button type="button" disabled={busy !== null} onClick={() => void copy()}>
          复制号码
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
          disabled={busy !== null}
          onClick={() => setDialog("delete")}
        >
          删除
        </button>
      </div>
      <label className="contact-field">
        <span>跟进</span>
        <textarea rows={3} value={followUp} onChange={(e) => setFollowUp(e.target.value)} />
      </label>
      <div className="contact-actions">
        <button
          type="button"
          disabled={followUp.trim() === "" || busy !== null}
          onClick={() => void saveFollowUp()}
        >
          {busy === "followUp" ? "保存中…" : "保存跟进"}
        </button>
      </div>
      <AppointmentSection
        tab={tab}
        appointments={appointments}
        resetKey={`${filterKey}/${openings}`}
        busy={busy !== null}
        booking={busy === "book"}
        onBook={book}
        onCancel={(id) => void cancelBooking(id)}
      />
      <ul className="follow-ups">
        {followUps.map((item, index) => (
          <li key={`${item.id}-${index}`}>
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
            onListChanged();
          }}
        />
      )}
      {dialog === "delete" && (
        <Dialog title="删除联系人" onClose={() => setDialog(null)}>
          <p>删除后，{contactDisplayName(contact)}不再出现在通讯录里。确定删除吗？</p>
          <div className="contact-actions">
            <button type="button" className="danger" onClick={() => void remove()}>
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
