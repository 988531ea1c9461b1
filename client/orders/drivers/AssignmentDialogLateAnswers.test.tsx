// The assignment dialog when answers come late, twice, out of order or after it has gone: each
// case plays presses, searches and answers in one order and checks the form and the calls.
import { fireEvent, render, screen, waitFor } from "@testing-library/react";
import { saveSession } from "../../core/session";
import { apiCalls, callsOf, makeSession } from "../../core/testing/fakeHost";
import { heldAnswers, type HeldAnswers } from "../../core/testing/heldAnswers";
import { readOrder, type Order } from "../orderRecord";
import { AssignmentDialog } from "./AssignmentDialog";

vi.mock("../../core/host");

vi.setConfig({ testTimeout: 20_000 });

const ORDER = readOrder({ id: 9, status: "order_following", origin: "临沂", dest: "石家庄" });

const FOUND: Record<string, object> = {
  马: { phone: "139****0001", name: "马国栋", plate: "鲁Q1", dialToken: "t1" },
  杨: { phone: "139****0002", name: "杨树林", plate: "豫A2", dialToken: "t2" },
  都: { phone: "139****0001", name: "马国栋", plate: "鲁Q1", dialToken: "t1" },
};
const NUMBERS: Record<string, string> = { t1: "13900000001", t2: "13900000002" };

const SEARCH = "GET /drivers/search";
const REVEAL = "POST /calls/reveal";
const ASSIGN = "POST /orders/9/assign-driver";

function serve(): HeldAnswers {
  return heldAnswers({
    [SEARCH]: (args) => {
      const q = String((args.query as { q: string }).q);
      return { items: q === "都" ? [FOUND.马, FOUND.杨] : [FOUND[q]] };
    },
    [REVEAL]: (args) => ({
      phone: NUMBERS[String((args.body as { dialToken: string }).dialToken)],
    }),
    upload_image: (args) => ({ key: `k/${String(args.purpose)}` }),
    [ASSIGN]: () => ({}),
  });
}

type Dialog = {
  host: HeldAnswers;
  onDone: ReturnType<typeof vi.fn>;
  onClose: ReturnType<typeof vi.fn>;
  onChanged: ReturnType<typeof vi.fn>;
  unmount: () => void;
};

const field = (label: string) => screen.getByLabelText(label) as HTMLInputElement;
const type = (label: string, value: string) =>
  fireEvent.change(field(label), { target: { value } });
const submitButton = () => screen.getByRole("button", { name: /确认配车|提交中…/ });
const count = (call: string) => apiCalls().filter((c) => c === call).length;

async function search(q: string) {
  type("搜司机", q);
  fireEvent.click(screen.getByRole("button", { name: "查找" }));
  await waitFor(() => expect(screen.getByRole("button", { name: "查找" })).toBeEnabled());
}

function fillValidForm() {
  type("司机电话", "13900000001");
  type("司机姓名", "马国栋");
  type("货主价", "3000");
  type("司机价", "2600");
  const licence = (name: string) => new File(["img"], name, { type: "image/jpeg" });
  fireEvent.change(field("行驶证"), { target: { files: [licence("v.jpg")] } });
  fireEvent.change(field("驾驶证"), { target: { files: [licence("d.jpg")] } });
}

describe("assignment dialog with late answers", () => {
  it.each<[string, (dialog: Dialog) => Promise<void>]>([
    [
      "two presses of 确认配车 assign once; the button is relabelled and the dialog stays while it runs",
      async ({ host, onDone, onClose, onChanged }) => {
        fillValidForm();
        host.hold(ASSIGN);
        fireEvent.click(submitButton());
        await waitFor(() => expect(host.held()).toEqual([ASSIGN]));
        expect(screen.getByRole("button", { name: "提交中…" })).toBeDisabled();
        fireEvent.click(submitButton());
        fireEvent.keyDown(window, { key: "Escape" });
        expect(onClose).not.toHaveBeenCalled();
        await host.release(ASSIGN);
        await waitFor(() => expect(onChanged).toHaveBeenCalledTimes(1));
        expect(onDone).toHaveBeenCalledTimes(1);
        expect(count(ASSIGN)).toBe(1);
        expect(callsOf("upload_image")).toHaveLength(2);
        expect(host.held()).toEqual([]);
      },
    ],
    [
      "a chosen driver no longer listed after a new search fills nothing, and 确认配车 waits for the choice",
      async ({ host }) => {
        await search("马");
        host.hold(REVEAL);
        fireEvent.click(screen.getByRole("button", { name: /马国栋/ }));
        await waitFor(() => expect(host.held()).toEqual([REVEAL]));
        expect(submitButton()).toBeDisabled();
        await search("杨");
        expect(screen.queryByRole("button", { name: /马国栋/ })).toBeNull();
        await host.release(REVEAL);
        expect([field("司机电话").value, field("司机姓名").value]).toEqual(["", ""]);
        expect(submitButton()).toBeEnabled();
      },
    ],
    [
      "of two drivers chosen in turn, the later choice fills the form whatever order the reveals answer in",
      async ({ host }) => {
        await search("都");
        host.hold(REVEAL);
        fireEvent.click(screen.getByRole("button", { name: /马国栋/ }));
        fireEvent.click(screen.getByRole("button", { name: /杨树林/ }));
        await waitFor(() => expect(host.held()).toEqual([REVEAL, REVEAL]));
        await host.release(REVEAL, { newest: true });
        await host.release(REVEAL);
        expect([field("司机电话").value, field("司机姓名").value]).toEqual([
          "13900000002",
          "杨树林",
        ]);
      },
    ],
    [
      "Enter pressed twice in the search box sends one search",
      async ({ host }) => {
        host.hold(SEARCH);
        type("搜司机", "马");
        fireEvent.keyDown(field("搜司机"), { key: "Enter" });
        fireEvent.keyDown(field("搜司机"), { key: "Enter" });
        expect(screen.getByRole("button", { name: "查找中…" })).toBeDisabled();
        await host.release(SEARCH);
        expect(await screen.findByRole("button", { name: /马国栋/ })).toBeInTheDocument();
        expect(count(SEARCH)).toBe(1);
      },
    ],
    [
      "an assignment answered after the dialog has gone closes nothing; what is shown is re-read",
      async ({ host, onDone, onChanged, unmount }) => {
        fillValidForm();
        host.hold(ASSIGN);
        fireEvent.click(submitButton());
        await waitFor(() => expect(host.held()).toEqual([ASSIGN]));
        unmount();
        await host.release(ASSIGN);
        await waitFor(() => expect(onChanged).toHaveBeenCalledTimes(1));
        expect(onDone).not.toHaveBeenCalled();
      },
    ],
    [
      "a reveal failing after the dialog has gone shows nothing",
      async ({ host, unmount }) => {
        await search("马");
        host.hold(REVEAL);
        fireEvent.click(screen.getByRole("button", { name: /马国栋/ }));
        await waitFor(() => expect(host.held()).toEqual([REVEAL]));
        unmount();
        await host.fail(REVEAL, { text: "403:只能查看自己已接订单的号码" });
        expect(document.body.textContent).toBe("");
      },
    ],
  ])("%s", async (_name, play) => {
    const host = serve();
    await saveSession(makeSession());
    const onDone = vi.fn();
    const onClose = vi.fn();
    const onChanged = vi.fn(async () => {});
    const view = render(
      <AssignmentDialog
        order={ORDER as Order}
        seed={null}
        onClose={onClose}
        onDone={onDone}
        onChanged={onChanged}
      />,
    );
    await play({ host, onDone, onClose, onChanged, unmount: view.unmount });
  });
});
