// The transfer and hand-over dialogs when answers come late or a button is pressed twice.
import { fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { apiCalls } from "../../core/testing/fakeHost";
import { heldAnswers } from "../../core/testing/heldAnswers";
import { readContact } from "../contact";
import { HandOverDialog } from "./HandOverDialog";
import { TransferDialog } from "./TransferDialog";

vi.mock("../../core/host");

vi.setConfig({ testTimeout: 20_000 });

const COLLEAGUES = {
  items: [
    { id: 1, name: "王建国" },
    { id: 2, name: "李晓梅" },
  ],
};

function serve() {
  return heldAnswers({
    "GET /contacts/assignees": () => COLLEAGUES,
    "POST /contacts/transfer": () => ({}),
    "POST /contacts/transfer-all": () => ({ moved: 3 }),
  });
}

// Each dialog: how to render it, how to send it, its call and its running label.
type Case = {
  name: string;
  open: (done: () => void, changed: () => void) => ReturnType<typeof render>;
  send: () => Promise<void>;
  call: string;
  running: string;
};

const CASES: Case[] = [
  {
    name: "transfer",
    open: (done, changed) =>
      render(
        <TransferDialog
          contact={readContact({ id: 8, name: "王老板", ownerEmployeeId: 9 })!}
          onClose={vi.fn()}
          onTransferred={done}
          onListChanged={changed}
        />,
      ),
    send: async () => {
      fireEvent.click(await screen.findByRole("button", { name: "王建国" }));
    },
    call: "POST /contacts/transfer",
    running: "划转中…",
  },
  {
    name: "hand-over",
    open: (done, changed) =>
      render(<HandOverDialog onClose={vi.fn()} onHandedOver={done} onListChanged={changed} />),
    send: async () => {
      const pick = (side: string, name: string) =>
        fireEvent.click(
          within(screen.getByRole("group", { name: side })).getByRole("button", { name }),
        );
      await screen.findByRole("group", { name: "交出" });
      pick("交出", "王建国");
      pick("接手", "李晓梅");
      fireEvent.click(screen.getByRole("button", { name: "确认交接" }));
    },
    call: "POST /contacts/transfer-all",
    running: "划转中…",
  },
];

describe.each(CASES)("$name dialog with late answers", ({ open, send, call, running }) => {
  it("sends once per press, relabelled and disabled, and reports once", async () => {
    const host = serve();
    const done = vi.fn();
    const changed = vi.fn();
    open(done, changed);
    host.hold(call);
    await send();
    const button = screen.getByRole("button", { name: running });
    expect(button).toBeDisabled();
    fireEvent.click(button);
    await host.release(call);
    expect(apiCalls().filter((name) => name === call)).toHaveLength(1);
    expect(done).toHaveBeenCalledTimes(1);
    expect(changed).toHaveBeenCalledTimes(1);
  });

  it.each([
    ["success", true],
    ["failure", false],
  ])(
    "a %s after the dialog was closed reports nothing; a success still reloads",
    async (_n, ok) => {
      const host = serve();
      const done = vi.fn();
      const changed = vi.fn();
      const view = open(done, changed);
      host.hold(call);
      await send();
      await waitFor(() => expect(host.held()).toEqual([call]));
      view.unmount();
      if (ok) await host.release(call);
      else await host.fail(call, { text: "403:没有权限" });
      expect(done).not.toHaveBeenCalled();
      expect(changed).toHaveBeenCalledTimes(ok ? 1 : 0);
    },
  );
});
