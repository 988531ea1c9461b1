export type AddressBookScreenProps = {
  isManager: boolean;
  /** The contact to open at once, from a contact to-do. */
  focusContactId: number | null;
  openOrder: (orderId: number) => void;
  onBack: () => void;
};

export function AddressBookScreen(_props: AddressBookScreenProps) {
  return <h1 className="page-title">通讯录</h1>;
}
