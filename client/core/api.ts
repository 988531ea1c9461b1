// The backend API client: every request goes through the host's api_call.
import { toApiError } from "./apiError";
import { callHost } from "./host";
import { clearSession, loadSession } from "./session";
import { LOGOUT_EVENT } from "./windowEvents";

export type ApiOptions = {
  query?: Record<string, string>;
  body?: unknown;
  /** When present, even as null, it replaces the stored Session's token. */
  token?: string | null;
};

async function settleToken(options: ApiOptions): Promise<string | null> {
  if ("token" in options) return options.token ?? null;
  const session = await loadSession();
  return session?.token ?? null;
}

// A late 401 for a token that a newer sign-in has already replaced must not end that sign-in.
async function stillSignedInWith(token: string): Promise<boolean> {
  const current = await loadSession();
  return !current || current.token === token;
}

/** Calls the backend; fails with an ApiError, and a 401 on a call with a token ends the Session. */
export async function apiRequest(
  method: "GET" | "POST",
  path: string,
  options: ApiOptions = {},
): Promise<unknown> {
  const token = await settleToken(options);
  try {
    return await callHost("api_call", {
      method,
      path,
      query: options.query ?? {},
      body: method === "GET" ? null : (options.body ?? {}),
      token,
    });
  } catch (failure) {
    const error = toApiError(failure);
    if (error.status === 401 && token && (await stillSignedInWith(token))) {
      await clearSession();
      window.dispatchEvent(new Event(LOGOUT_EVENT));
    }
    throw error;
  }
}
