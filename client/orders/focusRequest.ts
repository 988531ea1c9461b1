// What another page asks the orders page to open.

/** An order to open, or the following or reviews tab. */
export type FocusRequest = { orderId: number } | { following: true } | { reviews: true };
