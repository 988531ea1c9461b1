// The bridge to the native host: named commands with named arguments, and pushed events.

type HostHandler = { postMessage(message: { cmd: string; args: object }): Promise<unknown> };

declare global {
  interface Window {
    webkit?: { messageHandlers?: { varnik?: HostHandler } };
  }
}

const HOST_EVENT = "varnik-host-event";

/** Runs a host command; fails with the host's error text. */
export async function callHost(cmd: string, args: object = {}): Promise<unknown> {
  const handler = window.webkit?.messageHandlers?.varnik;
  if (!handler) throw "0:未连接到桌面程序";
  try {
    return await handler.postMessage({ cmd, args });
  } catch (error) {
    // WebKit hands the host's text over either as it is or wrapped in an Error.
    throw error instanceof Error ? error.message : error;
  }
}

/** Subscribes to one host event; the returned function unsubscribes. */
export function listenHost(event: string, handler: (payload: unknown) => void): () => void {
  const listener = (e: Event) => {
    const detail = (e as CustomEvent<{ event?: unknown; payload?: unknown }>).detail;
    if (detail?.event === event) handler(detail.payload);
  };
  window.addEventListener(HOST_EVENT, listener);
  return () => window.removeEventListener(HOST_EVENT, listener);
}
