// The memos screen when answers come late, out of order, twice or after it was left.
import { fireEvent, render, screen, waitFor } from "@testing-library/react";
import { apiCalls } from "../../core/testing/fakeHost";
import { heldAnswers, type HeldAnswers } from "../../core/testing/heldAnswers";
import { MemosScreen } from "./MemosScreen";

vi.mock("../../core/host");

vi.setConfig({ testTimeout: 20_000 });

const MEMOS = {
  items: [
    { id: 1, text: "回电王老板", updatedAt: "2026-03-03T09:00:00+08:00" },
    { id: 2, text: "催回单", updatedAt: "2026-03-03T10:00:00+08:00" },
  ],
};

function serve(): HeldAnswers {
  return heldAnswers({
    "GET /memos": () => MEMOS,
    "POST /memos": () => ({}),
    "POST /memos/update": () => ({}),
    "POST /memos/delete": () => ({}),
  });
}

const note = (text: string) => screen.getByText(text).closest("article")!;
const input = () => screen.getByPlaceholderText("写一条待办或跟进要点");
const count = (call: string) => apiCalls().filter((c) => c === call).length;

type Case = [string, (host: HeldAnswers, unmount: () => void) => Promise<void>];

describe("memos with late answers", () => {
  it.each<Case>([
    [
      "a save answered after another memo was put into editing leaves that one in editing",
      async (host) => {
        fireEvent.click(note("回电王老板").querySelector("button")!);
        host.hold("POST /memos/update");
        fireEvent.click(screen.getByRole("button", { name: "保存" }));
        expect(screen.getByRole("button", { name: "保存中…" })).toBeDisabled();
        fireEvent.click(screen.getByRole("button", { name: "修改" }));
        await host.release("POST /memos/update");
        await waitFor(() => expect(count("GET /memos")).toBe(2));
        expect(await screen.findByRole("textbox", { name: "修改备忘" })).toHaveValue("催回单");
      },
    ],
    [
      "a second press of 记下 sends nothing, and text typed meanwhile stays",
      async (host) => {
        fireEvent.change(input(), { target: { value: " 装车前确认车长 " } });
        host.hold("POST /memos");
        fireEvent.click(screen.getByRole("button", { name: "记下" }));
        fireEvent.click(screen.getByRole("button", { name: "保存中…" }));
        expect(screen.getByRole("button", { name: "保存中…" })).toBeDisabled();
        fireEvent.change(input(), { target: { value: "下一条" } });
        await host.release("POST /memos");
        await waitFor(() => expect(screen.getByRole("button", { name: "记下" })).toBeEnabled());
        expect(input()).toHaveValue("下一条");
        expect(count("POST /memos")).toBe(1);
      },
    ],
    [
      "a delete is sent once and relabelled while it runs",
      async (host) => {
        host.hold("POST /memos/delete");
        const remove = () => note("催回单").querySelector<HTMLButtonElement>(".wb-danger")!;
        fireEvent.click(remove());
        fireEvent.click(remove());
        expect(remove()).toHaveTextContent("提交中…");
        expect(remove()).toBeDisabled();
        await host.release("POST /memos/delete");
        await waitFor(() => expect(remove()).toHaveTextContent("删除"));
        expect(count("POST /memos/delete")).toBe(1);
      },
    ],
    [
      "an add failing after the screen was left sends nothing more",
      async (host, unmount) => {
        fireEvent.change(input(), { target: { value: "甲" } });
        host.hold("POST /memos");
        fireEvent.click(screen.getByRole("button", { name: "记下" }));
        await waitFor(() => expect(host.held()).toEqual(["POST /memos"]));
        unmount();
        const before = apiCalls().length;
        await host.fail("POST /memos");
        expect(apiCalls().slice(before)).toEqual([]);
      },
    ],
  ])("%s", async (_name, play) => {
    const host = serve();
    const view = render(<MemosScreen onBack={() => {}} />);
    await screen.findByText("催回单");
    await play(host, view.unmount);
  });

  it("keeps the first load's late failure off the list read after an add", async () => {
    const host = serve();
    host.hold("GET /memos");
    render(<MemosScreen onBack={() => {}} />);
    fireEvent.change(input(), { target: { value: "甲" } });
    fireEvent.click(screen.getByRole("button", { name: "记下" }));
    await waitFor(() => expect(host.held()).toEqual(["GET /memos", "GET /memos"]));
    await host.release("GET /memos", { newest: true });
    await host.fail("GET /memos");
    expect(await screen.findByText("催回单")).toBeInTheDocument();
    expect(screen.queryByRole("alert")).toBeNull();
  });
});
