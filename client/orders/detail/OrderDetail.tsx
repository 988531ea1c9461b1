import { useState } from "react";
import { apiRequest } from "../../core/api";
import { errorMessage } from "../../core/apiError";
import { useRecordAction } from "../../core/screen/hooks";
import type { BannerTone } from "../../core/ui/Banner";
import { Banner } from "../../core/ui/Banner";
import { Countdown } from "../clock/Countdown";
import { isCopyableNumber, numberCellText } from "../contactNumber";
import { CallResultDialog } from "../dialogs/CallResultDialog";
import { CorrectionDialog } from "../dialogs/CorrectionDialog";
import { DealDialog } from "../dialogs/DealDialog";
import { SaveContactButtons } from "../dialogs/SaveContactButtons";
import { AssignmentDialog, type DriverSeed } from "../drivers/AssignmentDialog";
import { DriverPanel } from "../drivers/DriverPanel";
import { routeTitle } from "../list/orderCard";
import type { Order, OrderFollowUp } from "../orderRecord";
import { ORDER_FOLLOWING } from "../orderStatus";
import { formatTimestamp } from "../../core/time";
import { ReferenceCard } from "../reference/ReferenceCard";
import { actionBar, needsDriver, type ActionRequest, type OrderAction } from "./actionBar";
import { CopyButton } from "./CopyButton";
import { CopyRows } from "./CopyRows";
import { FollowUpCard } from "./FollowUpCard";
import { contactedRequest, followUpRequest, noteRequest } from "./followUpRequests";
import { LogisticsSteps } from "./LogisticsSteps";
import {
  cargoFacts,
  customerNotes,
  detailSubtitle,
  detailTags,
  driverCardLines,
  nextContactSuffix,
  partyFacts,
} from "./orderFacts";
import { useContactNumber } from "./useContactNumber";

// The page keys the detail by the order's id, so nothing typed or running for one order reaches
// another; an answer that arrives after a switch lands nowhere, and only `onChanged` (which
// re-reads what the page shows now) still runs.
type OrderDetailProps = {
  order: Order;
  followUps: OrderFollowUp[];
  /** Sends the accept call; `onAccepted` gets its answer while this order is still shown. */
  onAccept: (id: number) => Promise<Order | undefined>;
  onAccepted: (order: Order | undefined) => void;
  /** Re-reads the list the page shows now. */
  onListChanged: () => Promise<void>;
  /** Re-reads the order the page shows now, then its list. */
  onChanged: () => Promise<void>;
  onNotice: (text: string, tone?: BannerTone) => void;
};

type OpenDialog = "none" | "assign" | "deal" | "correct" | "call";

export function OrderDetail(props: OrderDetailProps) {
  const { order, followUps, onAccept, onAccepted, onListChanged, onChanged, onNotice } = props;
  const [followText, setFollowText] = useState("");
  const [noteText, setNoteText] = useState(order.staffNote);
  const [nextContact, setNextContact] = useState("");
  const [dialog, setDialog] = useState<OpenDialog>("none");
  const [seed, setSeed] = useState<DriverSeed | null>(null);
  const [initialReason, setInitialReason] = useState("");
  const shownNumber = useContactNumber(order, onNotice);
  const orderAction = useRecordAction(order.id);
  const busy = orderAction.busy;

  // Another contact or note on a re-read starts the drafts again. Compared while drawing, not in an
  // effect: the effect of the card's first commit would wipe text typed just as it showed.
  const { phoneVisible, contactPhone, contactDialToken, contactName, shipperName, staffNote } =
    order;
  const draftBasis = JSON.stringify([
    phoneVisible,
    contactPhone,
    contactDialToken,
    contactName,
    shipperName,
    staffNote,
  ]);
  const [draftsFor, setDraftsFor] = useState(draftBasis);
  if (draftsFor !== draftBasis) {
    setDraftsFor(draftBasis);
    setFollowText("");
    setNoteText(staffNote);
  }

  /** Runs one request; `done` follows its success. */
  function run(label: string, request: ActionRequest, done?: () => void) {
    const send = () => apiRequest("POST", request.path, { body: request.body });
    void orderAction.run(label, send, {
      done: () => {
        onNotice(label, "ok");
        done?.();
      },
      failed: (failure) => onNotice(errorMessage(failure, "操作失败"), "bad"),
      refresh: onChanged,
    });
  }

  function accept() {
    void orderAction.run("立即接单", () => onAccept(order.id), {
      done: onAccepted,
      failed: (failure) => onNotice(errorMessage(failure, "接单失败"), "bad"),
      refresh: onListChanged,
    });
  }

  function closeDialog() {
    setDialog("none");
  }

  function press(action: OrderAction) {
    switch (action.kind) {
      case "accept":
        return accept();
      case "assign":
        setSeed(null);
        return setDialog("assign");
      case "run":
        return void run(action.request.label, action.request);
      case "deal":
        return setDialog("deal");
      case "call":
        return setDialog("call");
      case "correct":
        setInitialReason("");
        return setDialog("correct");
    }
  }

  function actionDisabled(action: OrderAction): boolean {
    if (action.kind === "accept") return busy;
    return action.kind === "run" && action.busyLocks && busy;
  }

  const bar = actionBar(order);
  const following = order.status === ORDER_FOLLOWING;
  const driver = order.assignedDriver;

  return (
    <article className="order-detail" aria-label="订单详情">
      <div className="action-bar">
        {/* Keyed by place, so the focused stage button stays focused as its label moves on. */}
        {bar.actions.map((action, index) => (
          <button
            key={index}
            type="button"
            className={
              "primary" in action && action.primary ? "primary" : "bad" in action ? "bad" : ""
            }
            disabled={actionDisabled(action)}
            onClick={() => press(action)}
          >
            {action.label}
          </button>
        ))}
        {bar.endedText && <span className="muted">{bar.endedText}</span>}
      </div>

      <header className="detail-heading">
        <div>
          <h2 className="detail-title">{routeTitle(order)}</h2>
          <div className="muted">{detailSubtitle(order)}</div>
        </div>
        <div className="detail-tags">
          {detailTags(order).map((tag) => (
            <span key={tag} className="tag">
              {tag}
            </span>
          ))}
        </div>
      </header>

      <LogisticsSteps progress={order.logisticsProgress} />

      <section className="detail-card" aria-label="订单信息">
        <dl className="facts">
          {partyFacts(order).map(([label, value]) => (
            <div key={label} className="fact">
              <dt>{label}</dt>
              <dd>{value}</dd>
            </div>
          ))}
          <div className="fact">
            <dt>电话</dt>
            <dd className="number-cell">
              <span>{numberCellText(shownNumber, order)}</span>
              {isCopyableNumber(shownNumber) && <CopyButton text={shownNumber} label="电话" />}
            </dd>
          </div>
          {cargoFacts(order).map(([label, value]) => (
            <div key={label} className="fact">
              <dt>{label}</dt>
              <dd>{value}</dd>
            </div>
          ))}
          <div className="fact">
            <dt>时限</dt>
            <dd>
              <DeadlineElement order={order} />
              {nextContactSuffix(order)}
            </dd>
          </div>
        </dl>
        <CopyRows order={order} shownNumber={shownNumber} />
        <SaveContactButtons order={order} shownNumber={shownNumber} onNotice={onNotice} />
        {order.remark && <p className="muted">{order.remark}</p>}
        {order.staffNote && <p className="staff-note">{order.staffNote}</p>}
        {order.dealRejectReason && <Banner tone="bad">成交被驳回：{order.dealRejectReason}</Banner>}
      </section>

      {needsDriver(order) && (
        <DriverPanel
          order={order}
          onNotice={onNotice}
          onPick={(picked) => {
            setSeed(picked);
            setDialog("assign");
          }}
        />
      )}

      {customerNotes(order).map((note) => (
        <p key={note} className="customer-note">
          {note}
        </p>
      ))}

      <ReferenceCard order={order} />

      {driver && (
        <section className="detail-card" aria-label="已配司机">
          <h3 className="card-title">已配司机</h3>
          {driverCardLines(driver).map((line, index) => (
            <div key={index}>{line}</div>
          ))}
        </section>
      )}

      {following && (
        <FollowUpCard
          followText={followText}
          onFollowText={setFollowText}
          nextContact={nextContact}
          onNextContact={setNextContact}
          noteText={noteText}
          onNoteText={setNoteText}
          busy={busy}
          isRunning={orderAction.isRunning}
          onSaveFollowUp={() =>
            run("已写入跟进", followUpRequest(order, followText), () => setFollowText(""))
          }
          onContacted={() => run("已标记联系", contactedRequest(order, nextContact))}
          onSaveNote={() => run("备注已保存", noteRequest(order, noteText))}
        />
      )}

      <section className="detail-card" aria-label="跟进记录">
        <h3 className="card-title">跟进</h3>
        {followUps.length === 0 ? (
          <p className="muted">还没有跟进</p>
        ) : (
          <ul className="follow-ups">
            {followUps.map((f) => (
              <li key={f.id}>
                <div>{f.content}</div>
                <div className="muted small">{formatTimestamp(f.createdAt)}</div>
              </li>
            ))}
          </ul>
        )}
      </section>

      {dialog === "assign" && (
        <AssignmentDialog
          order={order}
          seed={seed}
          onClose={closeDialog}
          onDone={closeDialog}
          onChanged={onChanged}
        />
      )}
      {dialog === "deal" && (
        <DealDialog
          order={order}
          onClose={closeDialog}
          onDone={closeDialog}
          onChanged={onChanged}
        />
      )}
      {dialog === "correct" && (
        <CorrectionDialog
          order={order}
          initialReason={initialReason}
          onClose={closeDialog}
          onDone={closeDialog}
          onChanged={onChanged}
        />
      )}
      {dialog === "call" && (
        <CallResultDialog
          order={order}
          onClose={() => setDialog("none")}
          onDone={(label) => {
            closeDialog();
            onNotice(label, "ok");
          }}
          onChanged={onChanged}
          onFind={() => {
            setSeed(null);
            setDialog("assign");
          }}
          onInvalid={(reason) => {
            setInitialReason(reason);
            setDialog("correct");
          }}
        />
      )}
    </article>
  );
}

function DeadlineElement({ order }: { order: Order }) {
  if (order.deadlineAt === "") return <>{order.deadlineLabel || "—"}</>;
  return <Countdown deadlineAt={order.deadlineAt} label={order.deadlineLabel} empty="—" />;
}
