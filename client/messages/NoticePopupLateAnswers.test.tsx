// The notice popup when its answers come late or after the shell has gone.
import { fireEvent, render, screen, waitFor } from "@testing-library/react";
import { apiCalls } from "../core/testing/fakeHost";
import { heldAnswers } from "../core/testing/heldAnswers";
import { NoticePopup } from "./NoticePopup";

vi.mock("../core/host");

vi.setConfig({ testTimeout: 20_000 });

function serve() {
  return heldAnswers({
    "GET /notices": () => ({
      items: [
        { id: 1, kind: "announce", title: "甲" },
        { id: 2, kind: "announce", title: "乙" },
      ],
    }),
    "POST /notices/read": () => ({}),
  });
}

describe("notice popup with late answers", () => {
  it.each([
    ["the list", "GET /notices", "release"],
    ["a failed list", "GET /notices", "fail"],
    ["an acknowledgement", "POST /notices/read", "release"],
    ["a failed acknowledgement", "POST /notices/read", "fail"],
  ] as const)(
    "%s answering after the shell has gone reports nothing",
    async (_n, call, outcome) => {
      const host = serve();
      if (call === "GET /notices") host.hold(call);
      const onDone = vi.fn();
      const { unmount } = render(<NoticePopup onDone={onDone} />);
      if (call === "POST /notices/read") {
        host.hold(call);
        fireEvent.click(await screen.findByRole("button", { name: "下一条" }));
      }
      await waitFor(() => expect(host.held()).toEqual([call]));
      unmount();
      const before = apiCalls().length;
      if (outcome === "release") await host.release(call);
      else await host.fail(call);
      expect(onDone).not.toHaveBeenCalled();
      expect(apiCalls().slice(before)).toEqual([]);
    },
  );

  it("acknowledges once for a press, a second press and Escape while the call runs", async () => {
    const host = serve();
    render(<NoticePopup onDone={vi.fn()} />);
    host.hold("POST /notices/read");
    const next = await screen.findByRole("button", { name: "下一条" });
    fireEvent.click(next);
    fireEvent.click(next);
    fireEvent.keyDown(window, { key: "Escape" });
    expect(await screen.findByRole("button", { name: "提交中" })).toBeDisabled();
    await host.release("POST /notices/read");
    expect(await screen.findByRole("heading", { name: "乙" })).toBeInTheDocument();
    expect(apiCalls().filter((c) => c === "POST /notices/read")).toHaveLength(1);
  });
});
