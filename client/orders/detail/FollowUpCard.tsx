import { CONTACT_MARKED, FOLLOW_UP_SAVED, NOTE_SAVED } from "./followUpRequests";

type FollowUpCardProps = {
  followText: string;
  onFollowText: (text: string) => void;
  nextContact: string;
  onNextContact: (value: string) => void;
  noteText: string;
  onNoteText: (text: string) => void;
  /** True while any action runs for the order: every button waits. */
  busy: boolean;
  /** Whether the request of this notice runs: its button is relabelled. */
  isRunning: (label: string) => boolean;
  onSaveFollowUp: () => void;
  onContacted: () => void;
  onSaveNote: () => void;
};

export function FollowUpCard(props: FollowUpCardProps) {
  const { busy, isRunning } = props;
  return (
    <section className="detail-card follow-up-card" aria-label="跟进">
      <label className="field">
        <span>跟进记录</span>
        <textarea
          rows={3}
          placeholder="写这次沟通的结果"
          value={props.followText}
          onChange={(e) => props.onFollowText(e.target.value)}
        />
      </label>
      <label className="field">
        <span>下次联系</span>
        <input
          type="datetime-local"
          step={60}
          value={props.nextContact}
          onChange={(e) => props.onNextContact(e.target.value)}
        />
      </label>
      <label className="field">
        <span>订单备注</span>
        <textarea
          rows={2}
          placeholder="只给自己看的备注"
          value={props.noteText}
          onChange={(e) => props.onNoteText(e.target.value)}
        />
      </label>
      <div className="action-bar">
        <button
          type="button"
          disabled={busy || props.followText.trim() === ""}
          onClick={props.onSaveFollowUp}
        >
          {isRunning(FOLLOW_UP_SAVED) ? "保存中…" : "保存跟进"}
        </button>
        <button
          type="button"
          disabled={busy || props.nextContact === ""}
          onClick={props.onContacted}
        >
          {isRunning(CONTACT_MARKED) ? "提交中…" : "标记已联系"}
        </button>
        <button type="button" disabled={busy} onClick={props.onSaveNote}>
          {isRunning(NOTE_SAVED) ? "保存中…" : "保存备注"}
        </button>
      </div>
    </section>
  );
}
