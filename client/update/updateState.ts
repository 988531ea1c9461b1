// The one shared update status: when to ask the host, what the prompt and the
// Mine page's line say, and the download's progress.
import { callHost, listenHost } from "../core/host";
import { asFlag, asObject, asOptionalNumber, asText } from "../core/values";

export type UpdateState = {
  checking: boolean;
  localCode?: number;
  localName: string;
  remoteCode?: number;
  remoteName?: string;
  visible: boolean;
  force: boolean;
  hint?: string;
  hintIsError: boolean;
  downloading: boolean;
  progress: number;
  applying: boolean;
  error?: string;
};

export type UpdateHost = {
  call(cmd: string): Promise<unknown>;
  listen(event: string, handler: (payload: unknown) => void): () => void;
};

export const INITIAL_UPDATE_STATE: UpdateState = {
  checking: false,
  localName: "",
  visible: false,
  force: false,
  hintIsError: false,
  downloading: false,
  progress: 0,
  applying: false,
};

function errorText(error: unknown, fallback: string): string {
  return typeof error === "string" && error.trim() !== "" ? error : fallback;
}

function versionFields(result: Record<string, unknown> | undefined): Partial<UpdateState> {
  return {
    localCode: asOptionalNumber(result?.localCode),
    localName: asText(result?.localName),
    remoteCode: asOptionalNumber(result?.remoteCode),
    remoteName: typeof result?.remoteName === "string" ? result.remoteName : undefined,
  };
}

export function updateMessage(s: UpdateState): string {
  if (s.applying) return "正在安装，程序将重新打开";
  if (s.downloading) return s.progress > 0 ? `正在下载 ${s.progress}%` : "正在下载";
  if (s.error !== undefined) return s.error;
  if (s.force)
    return s.remoteName !== undefined ? `请更新到 ${s.remoteName} 后继续使用` : "请更新后继续使用";
  return s.remoteName !== undefined ? `新版本 ${s.remoteName}` : "有新版本可以安装。";
}

export function updateStatusLine(s: UpdateState): string {
  if (s.checking) return "正在检查…";
  if (s.hint !== undefined) return s.hint;
  if (s.localCode !== undefined && s.remoteCode !== undefined && s.remoteCode > s.localCode) {
    return s.remoteName !== undefined ? `有新版本 ${s.remoteName}` : "有新版本";
  }
  return s.localName !== "" ? `当前 ${s.localName}` : "当前版本";
}

export function updateBusy(s: UpdateState): boolean {
  return s.checking || s.downloading || s.applying;
}

export type UpdateStore = ReturnType<typeof createUpdateStore>;

export function createUpdateStore(host: UpdateHost) {
  let state = INITIAL_UPDATE_STATE;
  const listeners = new Set<() => void>();
  const merge = (change: Partial<UpdateState>) => {
    state = { ...state, ...change };
    listeners.forEach((listener) => listener());
  };

  async function loadLocalVersion(): Promise<void> {
    if (state.localCode !== undefined) return;
    try {
      const result = asObject(await host.call("app_version"));
      merge({ localCode: asOptionalNumber(result?.code), localName: asText(result?.name) });
    } catch {
      // The line falls back to "当前版本".
    }
  }

  async function checkForUpdate(manual: boolean): Promise<void> {
    if (updateBusy(state)) return;
    merge({
      checking: true,
      error: undefined,
      hintIsError: false,
      ...(manual ? { hint: undefined } : {}),
    });
    try {
      const result = asObject(await host.call("check_app_update"));
      if (result?.available === true) {
        merge({
          checking: false,
          ...versionFields(result),
          visible: true,
          force: asFlag(result.force),
          hint: undefined,
          error: undefined,
        });
      } else {
        merge({
          checking: false,
          ...versionFields(result),
          visible: false,
          force: false,
          hint: manual ? "已是最新版本" : undefined,
        });
      }
    } catch (error) {
      merge({
        checking: false,
        visible: false,
        force: false,
        ...(manual ? { hint: errorText(error, "暂时无法检查更新"), hintIsError: true } : {}),
      });
    }
  }

  function dismissUpdate(): void {
    if (state.downloading || state.applying || state.force) return;
    merge({ visible: false, error: undefined });
  }

  async function startUpdate(): Promise<void> {
    if (state.downloading || state.applying) return;
    merge({ downloading: true, applying: false, progress: 0, error: undefined, visible: true });
    const stop = host.listen("update-progress", (payload) => {
      if (typeof payload !== "number" || !Number.isFinite(payload)) return;
      merge({ progress: Math.min(100, Math.max(0, payload)) });
    });
    try {
      await host.call("install_app_update");
      merge({ downloading: false, applying: true, progress: 100, error: undefined, visible: true });
    } catch (error) {
      merge({
        downloading: false,
        applying: false,
        visible: true,
        error: errorText(error, "下载失败，请稍后重试"),
      });
    } finally {
      stop();
    }
  }

  return {
    getState: () => state,
    subscribe(listener: () => void): () => void {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
    loadLocalVersion,
    checkForUpdate,
    dismissUpdate,
    startUpdate,
  };
}

/** The instance the whole UI shares. */
export const updateStore = createUpdateStore({
  call: (cmd) => callHost(cmd, {}),
  listen: listenHost,
});
