import { act, fireEvent, render, screen } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { listenHost } from "../core/host";
import { fakeHost } from "../core/testing/fakeHost";
import { UpdatePrompt } from "./UpdatePrompt";

vi.mock("../core/host");

describe("UpdatePrompt", () => {
  it("keeps a compulsory offer open through Escape and the backdrop, then shows progress and a retry", async () => {
    let push: (payload: unknown) => void = () => undefined;
    vi.mocked(listenHost).mockImplementation((_event, handler) => {
      push = handler;
      return () => undefined;
    });
    let failInstall: (error: unknown) => void = () => undefined;
    fakeHost({
      check_app_update: () => ({
        available: true,
        localCode: 7,
        localName: "0.1.6",
        remoteCode: 8,
        remoteName: "0.1.7",
        force: true,
      }),
      install_app_update: () => new Promise((_resolve, reject) => (failInstall = reject)),
    });
    render(<UpdatePrompt />);
    const dialog = await screen.findByRole("dialog", { name: "必须更新" });
    expect(dialog).toHaveTextContent("请更新到 0.1.7 后继续使用");
    expect(screen.queryByRole("button", { name: "稍后" })).not.toBeInTheDocument();

    fireEvent.keyDown(window, { key: "Escape" });
    fireEvent.mouseDown(dialog.parentElement as HTMLElement);
    expect(screen.getByRole("dialog", { name: "必须更新" })).toBeInTheDocument();

    fireEvent.click(screen.getByRole("button", { name: "立即更新" }));
    expect(await screen.findByText("正在下载")).toBeInTheDocument();
    act(() => push(150));
    expect(screen.getByText("正在下载 100%")).toBeInTheDocument();
    expect(screen.getByRole("progressbar")).toHaveAttribute("aria-valuenow", "100");
    expect(screen.queryByRole("button")).not.toBeInTheDocument();

    await act(async () => failInstall("下载失败，请稍后重试"));
    expect(screen.getByText("下载失败，请稍后重试")).toBeInTheDocument();
    expect(screen.getAllByRole("button").map((b) => b.textContent)).toEqual(["重试"]);
  });
});
