// The prompt's states in the order a person meets them, on one shared update
// status (each test starts where the previous one left it). The host's
// download runs on fake timers: a progress event every 500 ms, then the outcome.
import { act, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { listenHost } from "../core/host";
import { fakeHost } from "../core/testing/fakeHost";
import { UpdatePrompt } from "./UpdatePrompt";
import { updateStore } from "./updateState";

vi.mock("../core/host");

const OFFER = {
  available: true,
  localCode: 7,
  localName: "0.1.6",
  remoteCode: 8,
  remoteName: "0.1.7",
  force: false,
};
const STEP_MS = 500;

const listeners = new Set<(payload: unknown) => void>();

/** An install that reports `steps` one per STEP_MS, then succeeds or fails with `error`. */
function installOnTimers(steps: unknown[], error?: string) {
  return () =>
    new Promise((resolve, reject) => {
      steps.forEach((step, i) =>
        setTimeout(() => listeners.forEach((listener) => listener(step)), STEP_MS * (i + 1)),
      );
      setTimeout(
        () => (error === undefined ? resolve(null) : reject(error)),
        STEP_MS * (steps.length + 1),
      );
    });
}

function offerWith(install: () => Promise<unknown>) {
  fakeHost({ check_app_update: () => OFFER, install_app_update: install });
}

const prompt = () => screen.queryByRole("dialog", { name: "发现新版本" });
const message = () => document.querySelector(".update-message")?.textContent;
const buttons = () => screen.queryAllByRole("button").map((button) => button.textContent);
const later = (ms: number) => act(() => vi.advanceTimersByTimeAsync(ms));
const checkAgain = () => act(() => updateStore.checkForUpdate(true));

beforeEach(() => {
  vi.useFakeTimers();
  vi.mocked(listenHost).mockImplementation((_event, listener) => {
    listeners.add(listener);
    return () => listeners.delete(listener);
  });
});

afterEach(() => {
  vi.useRealTimers();
  listeners.clear();
});

describe("UpdatePrompt states", () => {
  it("offers an optional version that Escape, the backdrop and 稍后 put away, a press inside does not", async () => {
    offerWith(installOnTimers([]));
    render(<UpdatePrompt />);
    await later(0);
    expect(prompt()).toBeInTheDocument();
    expect(message()).toBe("新版本 0.1.7");
    expect(buttons()).toEqual(["稍后", "立即更新"]);

    fireEvent.mouseDown(prompt() as HTMLElement);
    expect(prompt()).toBeInTheDocument();

    const dismissals = [
      () => fireEvent.keyDown(window, { key: "Escape" }),
      () => fireEvent.mouseDown(prompt()?.parentElement as HTMLElement),
      () => fireEvent.click(screen.getByRole("button", { name: "稍后" })),
    ];
    for (const dismiss of dismissals) {
      if (!prompt()) await checkAgain();
      dismiss();
      expect(prompt()).not.toBeInTheDocument();
    }
  });

  it("shows progress as it comes, holds through Escape and the backdrop, then offers 取消 and 重试", async () => {
    offerWith(installOnTimers([0, 35, "x", 70], "下载失败，请稍后重试"));
    render(<UpdatePrompt />);
    await checkAgain();
    fireEvent.click(screen.getByRole("button", { name: "立即更新" }));

    const seen: [string | undefined, string | null][] = [];
    for (let step = 0; step < 4; step += 1) {
      await later(STEP_MS);
      seen.push([message(), screen.getByRole("progressbar").getAttribute("aria-valuenow")]);
      expect(buttons()).toEqual([]);
    }
    expect(seen).toEqual([
      ["正在下载", "0"],
      ["正在下载 35%", "35"],
      ["正在下载 35%", "35"],
      ["正在下载 70%", "70"],
    ]);
    fireEvent.keyDown(window, { key: "Escape" });
    fireEvent.mouseDown(prompt()?.parentElement as HTMLElement);
    expect(prompt()).toBeInTheDocument();
    await act(() => updateStore.checkForUpdate(true));
    expect(message()).toBe("正在下载 70%");

    await later(STEP_MS);
    expect(message()).toBe("下载失败，请稍后重试");
    expect(screen.queryByRole("progressbar")).not.toBeInTheDocument();
    expect(buttons()).toEqual(["取消", "重试"]);
    expect(listeners.size).toBe(0);

    fireEvent.click(screen.getByRole("button", { name: "取消" }));
    expect(prompt()).not.toBeInTheDocument();
  });

  it("retries to the end and then only says that the program reopens", async () => {
    offerWith(installOnTimers([50, 100]));
    render(<UpdatePrompt />);
    await checkAgain();
    fireEvent.click(screen.getByRole("button", { name: "立即更新" }));
    await later(STEP_MS * 2);
    expect(message()).toBe("正在下载 100%");

    await later(STEP_MS);
    expect(message()).toBe("正在安装，程序将重新打开");
    expect(buttons()).toEqual([]);
    expect(screen.queryByRole("progressbar")).not.toBeInTheDocument();
    fireEvent.keyDown(window, { key: "Escape" });
    expect(prompt()).toBeInTheDocument();
  });
});
