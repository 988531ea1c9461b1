import { fireEvent, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useLayoutEffect } from "react";
import { Banner } from "./Banner";
import { Dialog } from "./Dialog";
import { StatTile } from "./StatTile";
import { SubPageHeader } from "./SubPageHeader";

describe("Dialog", () => {
  function renderDialog() {
    const onClose = vi.fn();
    render(
      <Dialog title="录入结果" onClose={onClose}>
        <input aria-label="备注" />
      </Dialog>,
    );
    return onClose;
  }

  it.each([
    ["Escape", () => fireEvent.keyDown(window, { key: "Escape" })],
    [
      "a press on the backdrop",
      () => fireEvent.mouseDown(screen.getByRole("dialog").parentElement!),
    ],
    ["关闭", () => fireEvent.click(screen.getByRole("button", { name: "关闭" }))],
  ])("closes on %s", (_name, act) => {
    const onClose = renderDialog();
    act();
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  // A key that lands after the commit but before the passive effects (a loaded machine, a long
  // render) must reach the handler of what is on the screen, not the one drawn before it.
  it("closes with the handler of the screen shown when Escape lands right after a re-render", () => {
    function EscapeAfterCommit({ round }: { round: number }) {
      useLayoutEffect(() => {
        if (round > 1) fireEvent.keyDown(window, { key: "Escape" });
      }, [round]);
      return null;
    }
    const closes: number[] = [];
    const view = (round: number) => (
      <>
        <Dialog title={`公告 ${round}`} onClose={() => closes.push(round)}>
          第 {round} 条
        </Dialog>
        <EscapeAfterCommit round={round} />
      </>
    );
    const { rerender } = render(view(1));
    rerender(view(2));
    expect(closes).toEqual([2]);
  });

  it("stays open for presses and keys inside the box", () => {
    const onClose = renderDialog();
    fireEvent.mouseDown(screen.getByRole("dialog"));
    fireEvent.mouseDown(screen.getByLabelText("备注"));
    fireEvent.keyDown(screen.getByLabelText("备注"), { key: "Enter" });
    expect(onClose).not.toHaveBeenCalled();
    expect(screen.getByRole("dialog", { name: "录入结果" })).toBeInTheDocument();
  });

  it("closes only the dialog on top with Escape", () => {
    const closeOuter = vi.fn();
    const closeInner = vi.fn();
    render(
      <Dialog title="成交" onClose={closeOuter}>
        <Dialog title="确认" onClose={closeInner}>
          确定提交吗？
        </Dialog>
      </Dialog>,
    );
    fireEvent.keyDown(window, { key: "Escape" });
    expect(closeInner).toHaveBeenCalledTimes(1);
    expect(closeOuter).not.toHaveBeenCalled();
  });

  it("takes the keyboard into the box and gives it back to the opener when closed", () => {
    function Page({ open }: { open: boolean }) {
      return (
        <>
          <textarea aria-label="跟进" defaultValue="写了一半" />
          <button type="button">联系结果</button>
          {open && (
            <Dialog title="联系结果" onClose={() => {}}>
              <p>说明</p>
              <input aria-label="备注" />
              <button type="button">保存</button>
            </Dialog>
          )}
        </>
      );
    }
    const view = render(<Page open={false} />);
    screen.getByRole("button", { name: "联系结果" }).focus();
    view.rerender(<Page open />);
    expect(screen.getByLabelText("备注")).toHaveFocus();
    view.rerender(<Page open={false} />);
    expect(screen.getByRole("button", { name: "联系结果" })).toHaveFocus();
    expect(screen.getByLabelText("跟进")).toHaveValue("写了一半");
  });

  it("keeps a field that focuses itself, and Tab goes round inside the box", () => {
    render(
      <Dialog title="存货主" onClose={() => {}}>
        <input aria-label="电话" />
        <input aria-label="姓名" autoFocus />
        <button type="button">保存</button>
      </Dialog>,
    );
    expect(screen.getByLabelText("姓名")).toHaveFocus();
    const save = screen.getByRole("button", { name: "保存" });
    save.focus();
    fireEvent.keyDown(save, { key: "Tab" });
    expect(screen.getByRole("button", { name: "关闭" })).toHaveFocus();
    fireEvent.keyDown(document.activeElement!, { key: "Tab", shiftKey: true });
    expect(save).toHaveFocus();
  });

  it("is sent by its button, never by Enter in a single-line field", async () => {
    const send = vi.fn((e: { preventDefault: () => void }) => e.preventDefault());
    render(
      <Dialog title="配车" onClose={() => {}}>
        <form onSubmit={send}>
          <input aria-label="车牌" />
          <textarea aria-label="备注" />
          <button type="submit">确认配车</button>
        </form>
      </Dialog>,
    );
    const user = userEvent.setup();
    await user.type(screen.getByLabelText("车牌"), "鲁A12345{Enter}");
    await user.type(screen.getByLabelText("备注"), "第一行{Enter}第二行");
    expect(send).not.toHaveBeenCalled();
    expect(screen.getByLabelText("备注")).toHaveValue("第一行\n第二行");
    await user.click(screen.getByRole("button", { name: "确认配车" }));
    expect(send).toHaveBeenCalledTimes(1);
  });

  it("ignores Escape while the lock overlay makes it inert", () => {
    const onClose = vi.fn();
    render(
      <div inert>
        <Dialog title="录入结果" onClose={onClose}>
          内容
        </Dialog>
      </div>,
    );
    fireEvent.keyDown(window, { key: "Escape" });
    expect(onClose).not.toHaveBeenCalled();
  });
});

describe("small elements", () => {
  it.each([
    [undefined, "—"],
    ["", "—"],
    [0, "0"],
    ["¥8,000", "¥8,000"],
  ])("StatTile with value %j shows %j", (value, shown) => {
    render(<StatTile label="本月成交" value={value} />);
    expect(screen.getByText("本月成交").nextSibling).toHaveTextContent(shown);
  });

  it.each([
    [undefined, "banner-warn"],
    ["bad", "banner-bad"],
    ["ok", "banner-ok"],
  ] as const)("Banner tone %j", (tone, className) => {
    render(<Banner tone={tone}>已保存</Banner>);
    expect(screen.getByText("已保存")).toHaveClass("banner", className);
  });

  it("SubPageHeader goes back", () => {
    const onBack = vi.fn();
    render(<SubPageHeader title="通讯录" onBack={onBack} />);
    fireEvent.click(screen.getByRole("button", { name: "返回" }));
    expect(onBack).toHaveBeenCalledTimes(1);
    expect(screen.getByRole("heading", { name: "通讯录" })).toBeInTheDocument();
  });
});
