// The bridge to the native host: named commands with named arguments, and pushed events.

type HostHandler = { postMessage(message: { cmd: string; args: object }): Promise<string> };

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
  let text: string;
  try {
    text = await handler.postMessage({ cmd, args });
  } catch (error) {
    // WebKit hands the host's text over either as it is or wrapped in an Error.
    throw error instanceof Error ? error.message : error;
  }
  // The host answers with JSON text: one string crosses into the page far
  // faster than a large object tree. Text that does not unpack or parse
  // fails the call with an Error, which callers treat as a failure without text.
  return text.startsWith(PACKED) ? unpack(text) : (JSON.parse(text) as unknown);
}

// A large answer crosses packed: "~", then its JSON deflated (raw) in base64.
const PACKED = "~";

async function unpack(text: string): Promise<unknown> {
  const binary = atob(text.slice(PACKED.length));
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
  const json = new Response(bytes).body!.pipeThrough(new DecompressionStream("deflate-raw"));
  return (await new Response(json).json()) as unknown;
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
