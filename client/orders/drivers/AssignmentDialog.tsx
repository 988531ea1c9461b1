import { useState, type FormEvent } from "react";
import { apiRequest } from "../../core/api";
import { errorMessage } from "../../core/apiError";
import { useLatestLoad, useRecordAction } from "../../core/screen/hooks";
import { Banner } from "../../core/ui/Banner";
import { Dialog } from "../../core/ui/Dialog";
import { joinTexts } from "../joinTexts";
import type { Order } from "../orderRecord";
import {
  ASSIGN_FAILED,
  IMAGE_KINDS,
  ONLINE_PLATFORMS,
  TRADE_CHANNELS,
  assignmentBody,
  assignmentError,
  assignmentForm,
  imageKindLabel,
  keptFiles,
  uploadPlan,
  type AssignmentForm,
  type OnlinePlatform,
  type TradeChannel,
} from "./assignment";
import type { DriverSearchResult } from "./driverRecords";
import { searchDrivers, selectedDriverPhone } from "./driverSearch";
import { uploadAll, type UploadState } from "./uploadAll";
import "./drivers.css";

/** A driver handed to the dialog: real digits, name and plate. */
export type DriverSeed = { phone: string; name: string; plate: string };

export type AssignmentDialogProps = {
  order: Order;
  seed: DriverSeed | null;
  onClose: () => void;
  /** Closes the dialog after the assignment, while it is still shown. */
  onDone: () => void;
  /** Re-reads what the page shows now, after an assignment even once the dialog has gone. */
  onChanged: () => Promise<void>;
};

const UPLOAD_STATE_TEXT: Record<UploadState, string> = {
  waiting: "等待上传",
  uploading: "上传中…",
  done: "已上传",
  failed: "上传失败",
};

type UploadRow = { label: string; fileName: string; state: UploadState };

/** "配车": complete the driver's details, attach his papers and assign him to the order. */
export function AssignmentDialog(props: AssignmentDialogProps) {
  const { order, seed, onClose, onDone, onChanged } = props;
  const [form, setForm] = useState<AssignmentForm>(() => assignmentForm(seed));
  const [query, setQuery] = useState("");
  const [results, setResults] = useState<DriverSearchResult[] | null>(null);
  const [vehicleLicence, setVehicleLicence] = useState<File | null>(null);
  const [driverLicence, setDriverLicence] = useState<File | null>(null);
  const [images, setImages] = useState<Record<string, File[]>>({});
  const [uploads, setUploads] = useState<UploadRow[]>([]);
  const [error, setError] = useState("");
  const searchLoad = useLatestLoad();
  // The driver chosen from the results while his number is revealed: only the latest click
  // lands, and a new search drops it, since the result it points at is no longer listed.
  const selection = useLatestLoad();
  const assignment = useRecordAction(order.id);
  const submitting = assignment.isRunning("submit");

  function setField<K extends keyof AssignmentForm>(key: K, value: AssignmentForm[K]) {
    setForm((current) => ({ ...current, [key]: value }));
  }

  function search() {
    if (searchLoad.loading) return;
    setError("");
    selection.drop();
    void searchLoad.start(() => searchDrivers(query, order), {
      done: setResults,
      failed: (failure) => setError(errorMessage(failure, "查找失败")),
    });
  }

  function select(driver: DriverSearchResult) {
    setError("");
    void selection.start(() => selectedDriverPhone(driver, order.id), {
      done: (phone) =>
        setForm((current) => ({ ...current, phone, name: driver.name, plate: driver.plate })),
      failed: (failure) => setError(errorMessage(failure, "选用失败")),
    });
  }

  function submit(e: FormEvent) {
    e.preventDefault();
    if (assignment.busy) return;
    setError("");
    const invalid = assignmentError(form, [vehicleLicence, driverLicence]);
    if (invalid || !vehicleLicence || !driverLicence) return setError(invalid ?? ASSIGN_FAILED);
    const plan = uploadPlan(vehicleLicence, driverLicence, images);
    setUploads(plan.map((p) => ({ label: p.label, fileName: p.file.name, state: "waiting" })));
    const send = async () => {
      const uploaded = await uploadAll(plan, (index, state) =>
        setUploads((rows) => rows.map((row, i) => (i === index ? { ...row, state } : row))),
      );
      await apiRequest("POST", `/orders/${order.id}/assign-driver`, {
        body: assignmentBody(form, uploaded),
      });
    };
    void assignment.run("submit", send, {
      done: onDone,
      failed: (failure) => setError(errorMessage(failure, ASSIGN_FAILED)),
      refresh: onChanged,
    });
  }

  const online = form.tradeChannel === "online_third";
  return (
    <Dialog title="配车" onClose={() => !assignment.busy && onClose()}>
      <form className="assignment" onSubmit={submit}>
        <div className="assignment-search">
          <input
            value={query}
            placeholder="搜司机姓名、电话、车牌"
            aria-label="搜司机"
            onChange={(e) => setQuery(e.target.value)}
            onKeyDown={(e) => {
              if (e.key !== "Enter") return;
              e.preventDefault();
              search();
            }}
          />
          <button type="button" onClick={search} disabled={searchLoad.loading}>
            {searchLoad.loading ? "查找中…" : "查找"}
          </button>
        </div>
        {results && results.length > 0 && (
          <div className="assignment-results">
            {results.map((driver, i) => (
              <button
                key={`${driver.dialToken || driver.phone}-${i}`}
                type="button"
                className="assignment-result"
                onClick={() => select(driver)}
              >
                <strong>{driver.name || "司机"}</strong>
                <span>{joinTexts([driver.phone, driver.plate], " · ")}</span>
              </button>
            ))}
          </div>
        )}
        <div className="assignment-fields">
          <TextField label="司机电话" value={form.phone} onChange={(v) => setField("phone", v)} />
          <TextField label="司机姓名" value={form.name} onChange={(v) => setField("name", v)} />
          <TextField label="车牌" value={form.plate} onChange={(v) => setField("plate", v)} />
          <label className="assignment-field">
            <span className="assignment-label">交易渠道</span>
            <select
              value={form.tradeChannel}
              onChange={(e) => setField("tradeChannel", e.target.value as TradeChannel)}
            >
              {TRADE_CHANNELS.map((c) => (
                <option key={c.key} value={c.key}>
                  {c.label}
                </option>
              ))}
            </select>
          </label>
          <TextField
            label="货主价"
            value={form.shipperPrice}
            onChange={(v) => setField("shipperPrice", v)}
          />
          <TextField
            label="司机价"
            value={form.driverPrice}
            onChange={(v) => setField("driverPrice", v)}
          />
          {online && (
            <>
              <label className="assignment-field">
                <span className="assignment-label">平台</span>
                <select
                  value={form.onlinePlatform}
                  onChange={(e) => setField("onlinePlatform", e.target.value as OnlinePlatform)}
                >
                  {ONLINE_PLATFORMS.map((p) => (
                    <option key={p.key} value={p.key}>
                      {p.label}
                    </option>
                  ))}
                </select>
              </label>
              <TextField
                label="平台订单号"
                value={form.platformOrderNo}
                onChange={(v) => setField("platformOrderNo", v)}
              />
              {form.onlinePlatform === "other" && (
                <TextField
                  label="平台名称"
                  value={form.onlinePlatformOther}
                  onChange={(v) => setField("onlinePlatformOther", v)}
                />
              )}
            </>
          )}
        </div>
        <div className="assignment-files">
          <FileField label="行驶证" onChoose={(files) => setVehicleLicence(files[0] ?? null)} />
          <FileField label="驾驶证" onChoose={(files) => setDriverLicence(files[0] ?? null)} />
          {IMAGE_KINDS.map((kind) => (
            <FileField
              key={kind.key}
              label={imageKindLabel(kind)}
              multiple={kind.max > 1}
              onChoose={(files) =>
                setImages((all) => ({ ...all, [kind.key]: keptFiles(kind, files) }))
              }
            />
          ))}
        </div>
        {uploads.length > 0 && (
          <ol className="assignment-uploads" aria-label="上传进度">
            {uploads.map((row, i) => (
              <li key={i} className={`upload-${row.state}`}>
                {row.label} {row.fileName} · {UPLOAD_STATE_TEXT[row.state]}
              </li>
            ))}
          </ol>
        )}
        {error && <Banner tone="bad">{error}</Banner>}
        <button
          type="submit"
          className="primary assignment-submit"
          disabled={assignment.busy || selection.loading}
        >
          {submitting ? "提交中…" : "确认配车"}
        </button>
      </form>
    </Dialog>
  );
}

function TextField(props: { label: string; value: string; onChange: (value: string) => void }) {
  return (
    <label className="assignment-field">
      <span className="assignment-label">{props.label}</span>
      <input value={props.value} onChange={(e) => props.onChange(e.target.value)} />
    </label>
  );
}

function FileField(props: {
  label: string;
  multiple?: boolean;
  onChoose: (files: File[]) => void;
}) {
  return (
    <label className="assignment-field">
      <span className="assignment-label">{props.label}</span>
      <input
        type="file"
        accept="image/*"
        multiple={props.multiple}
        onChange={(e) => props.onChoose([...(e.target.files ?? [])])}
      />
    </label>
  );
}
