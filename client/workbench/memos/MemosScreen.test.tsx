import { fireEvent, render, screen, waitFor } from "@testing-library/react";
import { callsOf, fakeHost } from "../../core/testing/fakeHost";
import { MemosScreen } from "./MemosScreen";

vi.mock("../../core/host");

afterEach(() => vi.clearAllMocks());

type Memo = { id: number; text: string; updatedAt: string };

/** A small memo store behind the fake host; `fail` makes one call answer with an error. */
function renderMemos(start: Memo[], fail: Record<string, string> = {}) {
  let memos = [...start];
  let nextId = 100;
  fakeHost({
    api_call: (args) => {
      const path = String(args.path);
      const failure = fail[`${String(args.method)} ${path}`];
      if (failure !== undefined) throw failure;
      const body = (args.body ?? {}) as { id?: number; text?: string };
      if (path === "/memos" && args.method === "GET") return { items: memos };
      if (path === "/memos") memos = [{ id: nextId++, text: body.text!, updatedAt: "" }, ...memos];
      if (path === "/memos/update")
        memos = memos.map((m) => (m.id === body.id ? { ...m, text: body.text! } : m));
      if (path === "/memos/delete") memos = memos.filter((m) => m.id !== body.id);
      return {};
    },
  });
  render(<MemosScreen onBack={vi.fn()} />);
}

const posts = () =>
  callsOf("api_call")
    .filter((args) => args.method === "POST")
    .map((args) => [args.path, args.body]);

const input = () => screen.getByPlaceholderText("写一条待办或跟进要点");

const FIRST: Memo = { id: 1, text: "给赵总回电话\n问一下回单", updatedAt: "2026-03-05T09:30:00Z" };
const SECOND: Memo = { id: 2, text: "周五对账", updatedAt: "2026-03-04T18:00:00Z" };

describe("MemosScreen", () => {
  it("sends nothing for blanks and a new memo without its outer blanks", async () => {
    renderMemos([]);
    fireEvent.change(input(), { target: { value: "   " } });
    expect(screen.getByRole("button", { name: "记下" })).toBeDisabled();
    fireEvent.change(input(), { target: { value: "  明早装车前打给司机 " } });
    fireEvent.click(screen.getByRole("button", { name: "记下" }));
    expect(await screen.findByText("明早装车前打给司机")).toBeInTheDocument();
    expect(posts()).toEqual([["/memos", { text: "明早装车前打给司机", deviceId: "dev-1" }]]);
    expect(input()).toHaveValue("");
  });

  it("edits one memo at a time and saves it with its blanks", async () => {
    renderMemos([FIRST, SECOND]);
    expect(await screen.findByText("2026-03-05 09:30")).toBeInTheDocument();
    const [editFirst, editSecond] = screen.getAllByRole("button", { name: "修改" });
    fireEvent.click(editFirst);
    fireEvent.change(screen.getByLabelText("修改备忘"), { target: { value: "改过没存" } });
    fireEvent.click(editSecond);
    expect(screen.getByText("改过没存")).toBeInTheDocument();
    fireEvent.change(screen.getByLabelText("修改备忘"), {
      target: { value: " 周五对账，带发票 " },
    });
    fireEvent.click(screen.getByRole("button", { name: "保存" }));
    await waitFor(() => expect(screen.queryByLabelText("修改备忘")).not.toBeInTheDocument());
    expect(posts()).toEqual([
      ["/memos/update", { id: 2, text: " 周五对账，带发票 ", deviceId: "dev-1" }],
    ]);
    // The reload brings back the first memo's saved text.
    expect(await screen.findByText(/问一下回单/)).toBeInTheDocument();
  });

  it("deletes at once", async () => {
    renderMemos([FIRST, SECOND]);
    fireEvent.click((await screen.findAllByRole("button", { name: "删除" }))[1]);
    await waitFor(() => expect(screen.queryByText("周五对账")).not.toBeInTheDocument());
    expect(posts()).toEqual([["/memos/delete", { id: 2, deviceId: "dev-1" }]]);
  });

  it.each([
    ["500:备忘太长了", "备忘太长了"],
    ["500:", "保存失败"],
  ])("keeps what was typed when adding fails with %j", async (failure, shown) => {
    renderMemos([], { "POST /memos": failure });
    fireEvent.change(input(), { target: { value: "记得催回单" } });
    fireEvent.click(screen.getByRole("button", { name: "记下" }));
    await waitFor(() => expect(screen.getByRole("alert")).toHaveTextContent(shown));
    expect(input()).toHaveValue("记得催回单");
  });

  it("shows a failed load", async () => {
    renderMemos([], { "GET /memos": "500:" });
    expect(await screen.findByRole("alert")).toHaveTextContent("备忘录加载失败");
  });

  it("stays in editing when saving fails", async () => {
    renderMemos([SECOND], { "POST /memos/update": "0:网络不通" });
    fireEvent.click(await screen.findByRole("button", { name: "修改" }));
    fireEvent.change(screen.getByLabelText("修改备忘"), { target: { value: "周五对账！" } });
    fireEvent.click(screen.getByRole("button", { name: "保存" }));
    expect(await screen.findByRole("alert")).toHaveTextContent("网络不通");
    expect(screen.getByLabelText("修改备忘")).toHaveValue("周五对账！");
  });
});
