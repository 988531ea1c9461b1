// Local storage behind a seam: tests use an in-memory store, and a storage that refuses
// (full, or switched off) never breaks a screen.

export interface KeyValueStore {
  read(key: string): string | null;
  write(key: string, value: string): void;
}

export const browserStore: KeyValueStore = {
  read(key) {
    try {
      return window.localStorage.getItem(key);
    } catch {
      return null;
    }
  },
  write(key, value) {
    try {
      window.localStorage.setItem(key, value);
    } catch {
      // A refused write leaves the previous value; the next change tries again.
    }
  },
};

/** Parses stored JSON; missing or broken text reads as undefined. */
export function readStoredJson(store: KeyValueStore, key: string): unknown {
  const text = store.read(key);
  if (text === null) return undefined;
  try {
    return JSON.parse(text) as unknown;
  } catch {
    return undefined;
  }
}
