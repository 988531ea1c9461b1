// The signed-in employee's record and its one copy in local storage.
import { toApiError } from "./apiError";
import { SESSION_KEY } from "./storageKeys";
import { openToken, sealToken } from "./tokenSeal";
import { asFlag, asNumber, asObject, asText, type JsonObject } from "./values";

export type DeviceLock = { enabled: boolean; deviceName: string; thisDevice: boolean };

export type Session = {
  token: string;
  expiresIn: number;
  id: number;
  username: string;
  displayName: string;
  groupType: string;
  permissions: string[];
  workStatus: string;
  pendingAcceptCount: number;
  isManager: boolean;
  deviceLock: DeviceLock;
};

/** The name shown for the signed-in user. */
export function sessionName(session: Session): string {
  return session.displayName || session.username;
}

function textList(x: unknown): string[] | undefined {
  return Array.isArray(x) ? x.map((item) => String(item)) : undefined;
}

function readDeviceLock(x: unknown): DeviceLock {
  const lock = asObject(x) ?? {};
  return {
    enabled: asFlag(lock.enabled),
    deviceName: asText(lock.deviceName),
    thisDevice: asFlag(lock.thisDevice),
  };
}

function orPrevious<T extends string | number>(value: T, previous: T | undefined, fallback: T): T {
  if (value !== "" && value !== 0) return value;
  if (previous !== undefined && previous !== "" && previous !== 0) return previous;
  return fallback;
}

/** Builds a Session from a login or me answer; `previous` fills what a restore left out. */
export function normalizeSession(response: unknown, previous?: Session): Session {
  const answer = asObject(response) ?? {};
  const employee = asObject(answer.employee) ?? {};
  const groupType = orPrevious(asText(employee.groupType), previous?.groupType, "");
  return {
    token: orPrevious(asText(answer.token), previous?.token, ""),
    expiresIn: orPrevious(asNumber(answer.expiresIn), previous?.expiresIn, 0),
    id: orPrevious(asNumber(employee.id), previous?.id, 0),
    username: orPrevious(asText(employee.username), previous?.username, ""),
    displayName: orPrevious(asText(employee.displayName), previous?.displayName, ""),
    groupType,
    permissions:
      textList(employee.permissions) ??
      textList(employee.dorvelPermissions) ??
      previous?.permissions ??
      [],
    workStatus: orPrevious(asText(employee.workStatus), previous?.workStatus, "accepting"),
    pendingAcceptCount: asNumber(answer.pendingAcceptCount),
    isManager: asFlag(employee.isManager) || groupType.toLowerCase() === "manager",
    deviceLock: readDeviceLock(answer.deviceLock),
  };
}

function readStored(record: JsonObject, token: string): Session {
  return {
    token,
    expiresIn: asNumber(record.expiresIn),
    id: asNumber(record.id),
    username: asText(record.username),
    displayName: asText(record.displayName),
    groupType: asText(record.groupType),
    permissions: textList(record.permissions) ?? [],
    workStatus: asText(record.workStatus) || "accepting",
    pendingAcceptCount: asNumber(record.pendingAcceptCount),
    isManager: asFlag(record.isManager),
    deviceLock: readDeviceLock(record.deviceLock),
  };
}

/** The stored Session, or none when it is absent, unreadable or its token cannot be opened. */
export async function loadSession(): Promise<Session | undefined> {
  const text = localStorage.getItem(SESSION_KEY);
  if (text === null) return undefined;
  let record: JsonObject | undefined;
  try {
    record = asObject(JSON.parse(text));
  } catch {
    return undefined;
  }
  const sealed = asText(record?.token);
  if (!record || sealed === "") return undefined;
  const token = await openToken(sealed);
  return token ? readStored(record, token) : undefined;
}

/** Writes the whole record with its token sealed; none removes it. */
export async function saveSession(session: Session | undefined): Promise<void> {
  if (!session) {
    localStorage.removeItem(SESSION_KEY);
    return;
  }
  let sealed: string;
  try {
    sealed = await sealToken(session.token);
  } catch (failure) {
    throw toApiError(failure);
  }
  localStorage.setItem(SESSION_KEY, JSON.stringify({ ...session, token: sealed }));
}

/** Writes a changed Session only while it is still the stored one, so a logout meanwhile wins. */
export async function saveChangedSession(session: Session): Promise<void> {
  const stored = await loadSession();
  if (stored?.token === session.token) await saveSession(session);
}

export function clearSession(): Promise<void> {
  return saveSession(undefined);
}
