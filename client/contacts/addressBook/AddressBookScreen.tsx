import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import { useLatestLoad } from "../../core/screen/hooks";
import { Banner } from "../../core/ui/Banner";
import { EmptyText } from "../../core/ui/EmptyText";
import { SubPageHeader } from "../../core/ui/SubPageHeader";
import { readContact, type Contact } from "../contact";
import { postWithDevice } from "../contactApi";
import {
  INITIAL_FILTER,
  otherScope,
  scopeButtonLabel,
  staleBannerText,
  type ListFilter,
} from "./addressBookList";
import { ContactCard, type CardReport, type CardSelection } from "../card/ContactCard";
import { NewContactDialog } from "../card/NewContactDialog";
import { HandOverDialog } from "../transfer/HandOverDialog";
import { ContactList } from "./ContactList";
import { useContactList } from "./useContactList";
import "./addressBook.css";

export type AddressBookScreenProps = {
  isManager: boolean;
  /** The contact to open at once, from a contact to-do. */
  focusContactId: number | null;
  openOrder: (orderId: number) => void;
  onBack: () => void;
};

/** A new focus contact starts the screen afresh. */
export function AddressBookScreen(props: AddressBookScreenProps) {
  return <AddressBook key={props.focusContactId ?? "none"} {...props} />;
}

type ScreenDialog = "newContact" | "handOver" | null;

function AddressBook({ isManager, focusContactId, openOrder, onBack }: AddressBookScreenProps) {
  const [filter, setFilter] = useState<ListFilter>(INITIAL_FILTER);
  const [reloads, setReloads] = useState(0);
  const [selection, setSelection] = useState<CardSelection | null>(null);
  const [error, setError] = useState("");
  const [notice, setNotice] = useState("");
  const [dialog, setDialog] = useState<ScreenDialog>(null);
  const [bannerDismissed, setBannerDismissed] = useState(false);
  const { contacts, load } = useContactList(isManager, setError);
  const { start: startFocus } = useLatestLoad();

  // Typing alone does not load: the effect reads the search through a ref.
  const filterRef = useRef(filter);
  filterRef.current = filter;
  // Re-reads the list shown when it runs, also for an answer that arrives after a switch.
  const reload = useCallback(() => setReloads((n) => n + 1), []);

  useEffect(() => {
    void load(filterRef.current);
  }, [filter.kind, filter.scope, reloads, load]);

  function changeFilter(change: Partial<ListFilter>) {
    setError("");
    setFilter((f) => ({ ...f, ...change }));
  }

  // A notice speaks of the contact it was for: another contact's card starts without it.
  const selectedId = useRef<number | null>(null);
  const select = useCallback((contact: Contact) => {
    if (selectedId.current !== contact.id) setNotice("");
    selectedId.current = contact.id;
    setSelection((previous) => ({ contact, opened: (previous?.opened ?? 0) + 1 }));
  }, []);

  useEffect(() => {
    if (focusContactId === null) return;
    void startFocus(() => postWithDevice("/contacts/detail", { id: focusContactId }), {
      done: (answer) => {
        const contact = readContact((answer as { item?: unknown } | null)?.item);
        if (contact) select(contact);
      },
    });
  }, [focusContactId, select, startFocus]);

  const report = useMemo<CardReport>(
    () => ({
      clear: () => {
        setError("");
        setNotice("");
      },
      notice: setNotice,
      error: setError,
    }),
    [],
  );
  const clearSelection = useCallback(() => {
    selectedId.current = null;
    setSelection(null);
  }, []);

  const banner = staleBannerText(filter.kind, bannerDismissed, contacts);

  return (
    <div className="address-book">
      <SubPageHeader title="通讯录" onBack={onBack} />
      <div className="address-book-filters">
        {(["owner", "driver"] as const).map((kind) => (
          <button
            key={kind}
            type="button"
            className={filter.kind === kind ? "chip selected" : "chip"}
            aria-pressed={filter.kind === kind}
            onClick={() => changeFilter({ kind })}
          >
            {kind === "owner" ? "货主" : "司机"}
          </button>
        ))}
        <input
          type="text"
          className="address-book-search"
          placeholder="姓名、电话、车牌"
          value={filter.search}
          onChange={(e) => setFilter((f) => ({ ...f, search: e.target.value }))}
          onKeyDown={(e) => {
            if (e.key === "Enter") {
              setError("");
              reload();
            }
          }}
        />
        {isManager && (
          <button
            type="button"
            className={filter.scope === "team" ? "chip selected" : "chip"}
            aria-pressed={filter.scope === "team"}
            onClick={() => changeFilter({ scope: otherScope(filter.scope) })}
          >
            {scopeButtonLabel(filter.scope)}
          </button>
        )}
        <button type="button" className="primary" onClick={() => setDialog("newContact")}>
          新建
        </button>
        {isManager && (
          <button type="button" onClick={() => setDialog("handOver")}>
            离职交接
          </button>
        )}
      </div>
      {banner && (
        <div className="address-book-stale">
          <Banner>{banner}</Banner>
          <button type="button" onClick={() => setBannerDismissed(true)}>
            知道了
          </button>
        </div>
      )}
      {error && <Banner tone="bad">{error}</Banner>}
      {notice && !selection && <Banner tone="ok">{notice}</Banner>}
      <div className="address-book-panes">
        <div className="address-book-list">
          <ContactList
            contacts={contacts}
            selectedId={selection?.contact.id ?? null}
            onSelect={select}
          />
        </div>
        <div className="address-book-card">
          {selection ? (
            <ContactCard
              key={selection.contact.id}
              selection={selection}
              tab={filter.kind}
              filterKey={`${filter.kind}/${filter.scope}`}
              isManager={isManager}
              notice={notice}
              report={report}
              onListChanged={reload}
              onClosed={clearSelection}
              openOrder={openOrder}
            />
          ) : (
            <EmptyText>选择一位联系人</EmptyText>
          )}
        </div>
      </div>
      {dialog === "newContact" && (
        <NewContactDialog
          kind={filter.kind}
          onClose={() => setDialog(null)}
          onCreated={() => setDialog(null)}
          onListChanged={reload}
        />
      )}
      {dialog === "handOver" && (
        <HandOverDialog
          onClose={() => setDialog(null)}
          onHandedOver={(text) => {
            setDialog(null);
            setError("");
            setNotice(text);
          }}
          onListChanged={reload}
        />
      )}
    </div>
  );
}
