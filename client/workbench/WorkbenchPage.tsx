import { useState } from "react";
import { AddressBookScreen } from "../contacts/addressBook/AddressBookScreen";
import type { WorkbenchPageProps } from "../core/shell/pageProps";

// Until the workbench's module grid lands, one button reaches the address book.
export function WorkbenchPage({ session, openOrder }: WorkbenchPageProps) {
  const [addressBook, setAddressBook] = useState(false);
  if (addressBook) {
    return (
      <AddressBookScreen
        isManager={session.isManager}
        focusContactId={null}
        openOrder={openOrder}
        onBack={() => setAddressBook(false)}
      />
    );
  }
  return (
    <div className="page-placeholder">
      <h1 className="page-title">工作台</h1>
      <button type="button" onClick={() => setAddressBook(true)}>
        通讯录
      </button>
    </div>
  );
}
