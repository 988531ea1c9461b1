export type OrderEntryDialogProps = {
  onClose: () => void;
  onCreated: (orderId: number) => void;
};

export function OrderEntryDialog(_props: OrderEntryDialogProps) {
  return null;
}
