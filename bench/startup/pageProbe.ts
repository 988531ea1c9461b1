// What the page holds that could grow with use: nodes in the document, and the
// listeners, timers, observers and Blob URLs the app made since the probe went
// in and has not let go of. Installed after sign-in, read at each checkpoint.
import type { WebDriver } from "selenium-webdriver";

export type PageCounts = {
  documentNodes: number;
  listeners: {
    window: number;
    document: number;
    attached: number;
    detached: number;
    other: number;
  };
  intervals: number;
  timeouts: number;
  frames: number;
  observers: number;
  blobUrls: number;
};

// Runs in the page. Wraps the platform's registration calls so that each live
// registration is counted once; targets are held weakly, so the probe keeps nothing alive.
const INSTALL = `
  if (window.__varnikProbe) return;
  const listeners = new Map();
  const keyOf = new WeakMap();
  let nextKey = 0;
  const fnKey = (fn) => {
    if (!keyOf.has(fn)) keyOf.set(fn, ++nextKey);
    return keyOf.get(fn);
  };
  const targetOf = new WeakMap();
  const entryOf = (target) => {
    let entry = targetOf.get(target);
    if (!entry) {
      entry = { ref: new WeakRef(target), keys: new Set() };
      targetOf.set(target, entry);
      listeners.set(entry, true);
    }
    return entry;
  };
  const capture = (options) => (typeof options === "boolean" ? options : !!options?.capture);
  const add = EventTarget.prototype.addEventListener;
  const remove = EventTarget.prototype.removeEventListener;
  EventTarget.prototype.addEventListener = function (type, fn, options) {
    if (fn && !(typeof options === "object" && options?.once))
      entryOf(this).keys.add(type + ":" + fnKey(fn) + ":" + capture(options));
    return add.call(this, type, fn, options);
  };
  EventTarget.prototype.removeEventListener = function (type, fn, options) {
    if (fn) targetOf.get(this)?.keys.delete(type + ":" + fnKey(fn) + ":" + capture(options));
    return remove.call(this, type, fn, options);
  };
  const live = { intervals: new Set(), timeouts: new Set(), frames: new Set(), blobUrls: new Set() };
  const wrapTimer = (setName, clearName, set, once) => {
    const start = window[setName];
    const stop = window[clearName];
    window[setName] = function (fn, ...rest) {
      const id = start.call(window, once && typeof fn === "function"
        ? (...a) => { set.delete(id); return fn(...a); } : fn, ...rest);
      set.add(id);
      return id;
    };
    window[clearName] = function (id) {
      set.delete(id);
      return stop.call(window, id);
    };
  };
  wrapTimer("setInterval", "clearInterval", live.intervals, false);
  wrapTimer("setTimeout", "clearTimeout", live.timeouts, true);
  wrapTimer("requestAnimationFrame", "cancelAnimationFrame", live.frames, true);
  const createUrl = URL.createObjectURL;
  const revokeUrl = URL.revokeObjectURL;
  URL.createObjectURL = (blob) => { const url = createUrl(blob); live.blobUrls.add(url); return url; };
  URL.revokeObjectURL = (url) => { live.blobUrls.delete(url); return revokeUrl(url); };
  let observers = 0;
  const observed = new FinalizationRegistry(() => { observers -= 1; });
  for (const name of ["MutationObserver", "ResizeObserver", "IntersectionObserver"]) {
    const Original = window[name];
    if (!Original) continue;
    window[name] = class extends Original {
      constructor(...args) { super(...args); observers += 1; observed.register(this, name); }
    };
  }
  window.__varnikProbe = () => {
    const counts = { window: 0, document: 0, attached: 0, detached: 0, other: 0 };
    for (const entry of [...listeners.keys()]) {
      const target = entry.ref.deref();
      if (!target || entry.keys.size === 0) {
        if (!target) listeners.delete(entry);
        continue;
      }
      const kind = target === window ? "window" : target === document ? "document"
        : target instanceof Node ? (target.isConnected ? "attached" : "detached") : "other";
      counts[kind] += entry.keys.size;
    }
    return {
      documentNodes: document.getElementsByTagName("*").length,
      listeners: counts,
      intervals: live.intervals.size,
      timeouts: live.timeouts.size,
      frames: live.frames.size,
      observers,
      blobUrls: live.blobUrls.size,
    };
  };
`;

export async function installPageProbe(driver: WebDriver): Promise<void> {
  await driver.executeScript(INSTALL);
}

export async function readPageProbe(driver: WebDriver): Promise<PageCounts> {
  return (await driver.executeScript("return window.__varnikProbe();")) as PageCounts;
}

export function pageCountsLine(counts: PageCounts): string {
  const l = counts.listeners;
  return `page: ${counts.documentNodes} elements; listeners added since sign-in on window ${l.window}, document ${l.document}, attached nodes ${l.attached}, detached nodes ${l.detached}, other ${l.other}; live intervals ${counts.intervals}, timeouts ${counts.timeouts}, animation frames ${counts.frames}; observers not yet collected ${counts.observers}; Blob URLs ${counts.blobUrls}`;
}
