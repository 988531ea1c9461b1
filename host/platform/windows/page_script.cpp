/*
 * Holds the script that turns the web view's one-way messages into promises. Calls are numbered
 * from 1 and wait in a map until a reply with their number settles them; messages with an event
 * name become window events.
 */
#include "page_script.h"

namespace varnik {

// An entry leaves the map before its promise settles, so a second reply with that number is
// ignored. Without the web view's channel the script defines nothing.
const wchar_t* const kPageScript =
    LR"script((() => {
  const channel = window.chrome && window.chrome.webview;
  if (!channel) return;
  const waiting = new Map();
  let lastId = 0;
  channel.addEventListener("message", (event) => {
    const message = event.data;
    if (message === null || typeof message !== "object") return;
    if (typeof message.id === "number") {
      const call = waiting.get(message.id);
      if (call === undefined) return;
      waiting.delete(message.id);
      if (typeof message.error === "string") call.reject(message.error);
      else call.resolve(message.result);
    } else if (typeof message.event === "string") {
      const detail = { event: message.event, payload: message.payload };
      window.dispatchEvent(new CustomEvent("varnik-host-event", { detail }));
    }
  });
  const varnik = Object.freeze({
    postMessage: (call) =>
      new Promise((resolve, reject) => {
        lastId += 1;
        waiting.set(lastId, { resolve, reject });
        channel.postMessage({ id: lastId, call });
      }),
  });
  Object.defineProperty(window, "webkit", {
    value: Object.freeze({ messageHandlers: Object.freeze({ varnik }) }),
  });
})();)script";

}  // namespace varnik
