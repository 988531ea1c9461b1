import type { Order } from "../order-record";

export function ReferenceCard(_props: { order: Order }) {
  return null;
}
