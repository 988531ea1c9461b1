// Plain window events of the UI layer.
export const LOGOUT_EVENT = "qx-logout";
export const MANUAL_LOCK_EVENT = "qx-manual-lock";
