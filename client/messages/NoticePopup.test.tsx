import { fireEvent, render, screen, waitFor } from "@testing-library/react";
import { apiCalls, callsOf, fakeHost } from "../core/testing/fakeHost";
import { NoticePopup } from "./NoticePopup";

vi.mock("../core/host");

type Route = (body: Record<string, unknown>) => unknown;

function renderPopup(notices: Route, read: Route = () => ({})) {
  fakeHost({
    api_call: (args) => {
      const key = `${String(args.method)} ${String(args.path)}`;
      const body = (args.body ?? {}) as Record<string, unknown>;
      if (key === "GET /notices") return notices(body);
      if (key === "POST /notices/read") return read(body);
      throw "404:未知接口";
    },
  });
  const onDone = vi.fn();
  const view = render(<NoticePopup onDone={onDone} />);
  return { onDone, ...view };
}

const three = () => ({
  items: [
    {
      id: 11,
      kind: "announce",
      title: "值班安排",
      body: "第一行\n第二行",
      authorName: "运营部",
      publishedAt: "2026-12-15 09:30:00",
    },
    { id: 12, kind: "announce", title: "回单规范", seen: 1 },
    { id: 13, kind: "announce", title: "<b>安全</b>", body: "<script>x()</script>" },
    { id: 14, kind: "system", title: "系统消息" },
    { id: 15, kind: "announce", title: "降温提醒", seen: false },
  ],
});

afterEach(() => vi.clearAllMocks());

describe("NoticePopup", () => {
  it("walks through each unseen announcement, marking it seen on this computer", async () => {
    const { onDone } = renderPopup(three);
    expect(await screen.findByRole("dialog", { name: "公告 1/3" })).toBeInTheDocument();
    expect(screen.getByRole("heading", { name: "值班安排" })).toBeInTheDocument();
    expect(screen.getByText("2026-12-15 09:30 · 运营部")).toBeInTheDocument();
    expect(screen.getByText(/第一行/).textContent).toBe("第一行\n第二行");

    fireEvent.click(screen.getByRole("button", { name: "下一条" }));
    expect(await screen.findByRole("dialog", { name: "公告 1/2" })).toBeInTheDocument();
    // Markup in the backend's text is shown as typed, never run.
    expect(screen.getByRole("heading", { name: "<b>安全</b>" })).toBeInTheDocument();
    expect(screen.getByText("<script>x()</script>")).toBeInTheDocument();

    fireEvent.keyDown(window, { key: "Escape" });
    expect(await screen.findByRole("dialog", { name: "公告" })).toBeInTheDocument();
    expect(onDone).not.toHaveBeenCalled();

    fireEvent.click(screen.getByRole("button", { name: "知道了" }));
    await waitFor(() => expect(onDone).toHaveBeenCalledTimes(1));
    expect(screen.queryByRole("dialog")).not.toBeInTheDocument();
    expect(
      callsOf("api_call")
        .filter((c) => c.path === "/notices/read")
        .map((c) => c.body),
    ).toEqual([
      { id: 11, deviceId: "dev-1" },
      { id: 13, deviceId: "dev-1" },
      { id: 15, deviceId: "dev-1" },
    ]);
  });

  it.each([
    ["nothing unseen", () => ({ items: [{ id: 1, kind: "announce", seen: true }] })],
    [
      "a failed load",
      () => {
        throw "0:网络连接失败，请稍后再试";
      },
    ],
  ])("reports done at once after %s and shows nothing", async (_name, notices) => {
    const { onDone, container } = renderPopup(notices);
    await waitFor(() => expect(onDone).toHaveBeenCalledTimes(1));
    expect(container).toBeEmptyDOMElement();
  });

  it.each([
    ["the backend's message", "500:服务器忙", "服务器忙"],
    ["the fallback", "0:", "暂时无法标记已读"],
  ])("keeps the item and shows %s when marking fails", async (_name, failure, shown) => {
    let fail = true;
    const { onDone } = renderPopup(
      () => ({ items: [{ id: 1, kind: "announce", title: "唯一" }] }),
      () => {
        if (fail) throw failure;
        return {};
      },
    );
    fireEvent.mouseDown((await screen.findByRole("dialog")).parentElement!);
    expect(await screen.findByRole("alert")).toHaveTextContent(shown);
    expect(screen.getByRole("heading", { name: "唯一" })).toBeInTheDocument();
    expect(onDone).not.toHaveBeenCalled();
    fail = false;
    fireEvent.click(screen.getByRole("button", { name: "关闭" }));
    await waitFor(() => expect(onDone).toHaveBeenCalledTimes(1));
  });

  it("ignores acknowledgements while one is under way", async () => {
    let release: () => void = () => undefined;
    renderPopup(
      () => ({
        items: [
          { id: 1, kind: "announce", title: "甲" },
          { id: 2, kind: "announce", title: "乙" },
        ],
      }),
      () => new Promise<void>((resolve) => (release = resolve)),
    );
    fireEvent.click(await screen.findByRole("button", { name: "下一条" }));
    expect(await screen.findByRole("button", { name: "提交中" })).toBeDisabled();
    fireEvent.keyDown(window, { key: "Escape" });
    release();
    expect(await screen.findByRole("heading", { name: "乙" })).toBeInTheDocument();
    expect(apiCalls().filter((c) => c === "POST /notices/read")).toHaveLength(1);
  });
});
