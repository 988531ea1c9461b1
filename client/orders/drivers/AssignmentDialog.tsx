import type { Order } from "../order-record";

/** A driver handed to the dialog: real digits, name and plate. */
export type DriverSeed = { phone: string; name: string; plate: string };

export type AssignmentDialogProps = {
  order: Order;
  seed: DriverSeed | null;
  onClose: () => void;
  onDone: () => void;
};

export function AssignmentDialog(_props: AssignmentDialogProps) {
  return null;
}
