// In-memory stand-ins for local storage and system notifications, for tests.
import type { KeyValueStore } from "../platform/keyValueStore";
import type { SystemNotifications } from "../platform/systemNotifications";

export function memoryStore(initial: Record<string, string> = {}): KeyValueStore & {
  entries: Map<string, string>;
} {
  const entries = new Map(Object.entries(initial));
  return {
    entries,
    read: (key) => entries.get(key) ?? null,
    write: (key, value) => void entries.set(key, value),
  };
}

export type ShownNotification = { title: string; body: string; tag: string; at: number };

export function fakeNotifications(allowed = true): SystemNotifications & {
  shown: ShownNotification[];
  permissionRequests: number;
} {
  const fake = {
    shown: [] as ShownNotification[],
    permissionRequests: 0,
    requestPermission: async () => {
      fake.permissionRequests += 1;
      return allowed;
    },
    show: (title: string, body: string, tag: string) =>
      void fake.shown.push({ title, body, tag, at: Date.now() }),
  };
  return fake;
}

/** Epoch ms of a Shanghai wall-clock "YYYY-MM-DD HH:MM:SS". */
export function shanghai(text: string): number {
  return Date.parse(`${text.replace(" ", "T")}+08:00`);
}
