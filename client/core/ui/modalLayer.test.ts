import { fireEvent } from "@testing-library/dom";
import { holdKeyboard, LAYER_RANK } from "./modalLayer";

// A page with a form, a dialog and a lock overlay side by side, as the app draws them.
function drawPage() {
  document.body.innerHTML = `
    <div id="page"><input id="field"><button id="send">发送</button></div>
    <div id="dialog"><button id="first">保存</button><button id="last">取消</button></div>
    <div id="lock"><input id="pin"></div>`;
  const byId = (id: string) => document.getElementById(id)!;
  return {
    byId,
    tab: (shift = false) =>
      fireEvent.keyDown(document.activeElement!, { key: "Tab", shiftKey: shift }),
  };
}

afterEach(() => {
  document.body.innerHTML = "";
});

describe("modal layers", () => {
  it("take the focus, keep Tab inside, make the rest inert and give everything back", () => {
    const { byId, tab } = drawPage();
    byId("field").focus();
    const release = holdKeyboard(byId("dialog"), LAYER_RANK.dialog, { returnTo: byId("field") });
    expect(byId("first")).toHaveFocus();
    expect(byId("page")).toHaveAttribute("inert");
    tab(true);
    expect(byId("last")).toHaveFocus();
    tab();
    expect(byId("first")).toHaveFocus();
    // Anything that moves the focus beneath gets it taken back.
    byId("send").focus();
    expect(byId("first")).toHaveFocus();

    release();
    expect(byId("page")).not.toHaveAttribute("inert");
    expect(byId("lock")).not.toHaveAttribute("inert");
    expect(byId("field")).toHaveFocus();
  });

  it.each([
    ["the lock comes over a dialog", ["dialog", "lock"]],
    ["a dialog opens beneath the lock", ["lock", "dialog"]],
  ])("the higher layer keeps the keyboard when %s", (_name, order) => {
    const { byId, tab } = drawPage();
    const ranks = { dialog: LAYER_RANK.dialog, lock: LAYER_RANK.lock } as const;
    const releases = order.map((id) => holdKeyboard(byId(id), ranks[id as keyof typeof ranks]));
    expect(byId("pin")).toHaveFocus();
    expect(byId("dialog")).toHaveAttribute("inert");
    tab();
    expect(byId("pin")).toHaveFocus();

    // Unlocking hands the keyboard to the dialog still open.
    releases[order.indexOf("lock")]();
    expect(byId("dialog")).not.toHaveAttribute("inert");
    expect(byId("page")).toHaveAttribute("inert");
    expect(byId("first")).toHaveFocus();
    releases[order.indexOf("dialog")]();
  });

  it("leaves alone what a view made inert itself", () => {
    const { byId } = drawPage();
    byId("page").setAttribute("inert", "");
    holdKeyboard(byId("dialog"), LAYER_RANK.dialog)();
    expect(byId("page")).toHaveAttribute("inert");
  });
});
