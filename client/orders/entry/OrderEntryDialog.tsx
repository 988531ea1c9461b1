import { useState, type FormEvent } from "react";
import { apiRequest } from "../../core/api";
import { errorMessage } from "../../core/apiError";
import { useRecordAction } from "../../core/screen/hooks";
import { Banner } from "../../core/ui/Banner";
import { Dialog } from "../../core/ui/Dialog";
import { ENTRY_TEMPLATES } from "../textParser/entryTemplates";
import { parseOrderText } from "../textParser/parseOrderText";
import {
  CREATE_FAILED,
  EMPTY_ORDER_FORM,
  createOrderBody,
  createOrderError,
  createdOrderId,
  fillFromParse,
  remarkWithLeftovers,
  type OrderForm,
} from "./orderEntry";
import "./orderEntry.css";

export type OrderEntryDialogProps = {
  onClose: () => void;
  onCreated: (orderId: number) => void;
};

const SINGLE_LINE_FIELDS: readonly { key: keyof OrderForm; label: string }[] = [
  { key: "contactName", label: "联系人" },
  { key: "contactPhone", label: "电话" },
  { key: "origin", label: "出发地" },
  { key: "dest", label: "目的地" },
  { key: "cargoName", label: "货物" },
  { key: "weightTons", label: "吨数" },
  { key: "vehicleType", label: "车型" },
  { key: "vehicleLength", label: "车长" },
  { key: "loadingTime", label: "装货时间" },
  { key: "freightAmount", label: "运费" },
];

type Fill = { message: string; missed: string };

/** "录入订单": paste a chat message, let the parser fill the form, check it and create the order. */
export function OrderEntryDialog({ onClose, onCreated }: OrderEntryDialogProps) {
  const [pasted, setPasted] = useState("");
  const [form, setForm] = useState<OrderForm>(EMPTY_ORDER_FORM);
  const [fill, setFill] = useState<Fill | null>(null);
  const [error, setError] = useState("");
  // A new order belongs to no record yet: the dialog itself is what is shown.
  const creation = useRecordAction("entry");
  // Once created, the dialog stays busy until the page, which opens the new order, closes it.
  const [created, setCreated] = useState(false);
  const submitting = creation.busy || created;

  function recognise(text: string) {
    const outcome = fillFromParse(parseOrderText(text));
    if (outcome.kind === "error") {
      setFill(null);
      setError(outcome.error);
      return;
    }
    setForm(outcome.form);
    setError("");
    setFill({ message: outcome.message, missed: outcome.missed });
  }

  function fillTemplate(text: string) {
    setPasted(text);
    recognise(text);
  }

  function setField(key: keyof OrderForm, value: string) {
    setForm((current) => ({ ...current, [key]: value }));
  }

  function leftoversToRemark() {
    if (!fill) return;
    setField("remark", remarkWithLeftovers(form.remark, fill.missed));
    setFill({ ...fill, missed: "" });
  }

  function submit(e: FormEvent) {
    e.preventDefault();
    if (submitting) return;
    setError("");
    const invalid = createOrderError(form);
    if (invalid) return setError(invalid);
    const send = async () => {
      const created = createdOrderId(
        await apiRequest("POST", "/orders/self", { body: createOrderBody(form) }),
      );
      if ("error" in created) throw new Error(created.error);
      return created.id;
    };
    void creation.run("create", send, {
      done: (id) => {
        setCreated(true);
        onCreated(id);
      },
      failed: (failure) => setError(errorMessage(failure, CREATE_FAILED)),
    });
  }

  return (
    <Dialog title="录入订单" onClose={() => !submitting && onClose()}>
      <form className="order-entry" onSubmit={submit}>
        <p className="order-entry-line">
          贴一句话就能填。可以按模板写，不按模板也会尽量认出姓名、电话、路线和吨位。录入后进入跟单，可以在司机库里找车。
        </p>
        <label className="order-entry-paste">
          <span className="order-entry-label">一句话</span>
          <textarea
            value={pasted}
            rows={4}
            placeholder="贴微信里的一段话，或按下面模板改一改"
            onChange={(e) => setPasted(e.target.value)}
            autoFocus
          />
        </label>
        <div className="order-entry-actions">
          {ENTRY_TEMPLATES.map((template) => (
            <button key={template.label} type="button" onClick={() => fillTemplate(template.text)}>
              {template.label}
            </button>
          ))}
          <button type="button" className="primary" onClick={() => recognise(pasted)}>
            识别并填入
          </button>
        </div>
        <p className="order-entry-hint">
          点模板会先填一个例子，改成你的货后再识别。空格、口语、斜杠、分行都可以。
        </p>
        {fill && (
          <div className="order-entry-fill" role="status">
            <span>{fill.message}</span>
            {fill.missed && (
              <button type="button" className="link" onClick={leftoversToRemark}>
                放进备注
              </button>
            )}
          </div>
        )}
        <div className="order-entry-fields">
          {SINGLE_LINE_FIELDS.map((field) => (
            <label key={field.key} className="order-entry-field">
              <span className="order-entry-label">{field.label}</span>
              <input
                value={form[field.key]}
                onChange={(e) => setField(field.key, e.target.value)}
              />
            </label>
          ))}
          <label className="order-entry-field order-entry-wide">
            <span className="order-entry-label">备注</span>
            <textarea
              value={form.remark}
              rows={2}
              onChange={(e) => setField("remark", e.target.value)}
            />
          </label>
        </div>
        {error && <Banner tone="bad">{error}</Banner>}
        <button type="submit" className="primary order-entry-submit" disabled={submitting}>
          {submitting ? "录入中…" : "录入并找车"}
        </button>
      </form>
    </Dialog>
  );
}
