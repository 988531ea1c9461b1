import { act, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { useLayoutEffect, type ReactNode } from "react";
import { setClockForTests } from "../../core/clock";
import { saveSession } from "../../core/session";
import { callsOf, fakeHost, makeSession } from "../../core/testing/fakeHost";
import { readOrder, type Order } from "../orderRecord";
import { OrderDetail } from "./OrderDetail";

vi.mock("../../core/host");

// The first render of a file pays for loading the page's modules; a busy machine needs room.
vi.setConfig({ testTimeout: 20_000 });

// 14:30 UTC is 22:30 in Shanghai.
const NOW = Date.UTC(2024, 4, 10, 14, 30, 0);

function order(json: object): Order {
  const read = readOrder({
    id: 7,
    status: "order_following",
    contactName: "王经理",
    contactDialToken: "tok",
    ...json,
  });
  if (!read) throw new Error("not an order");
  return read;
}

function serve(fail: Record<string, string> = {}) {
  return fakeHost({
    api_call: (args) => {
      const error = fail[String(args.path)];
      if (error !== undefined) throw error;
      if (args.path === "/calls/reveal") return { phone: "138-0013-8000" };
      return {};
    },
    upload_image: () => ({ key: "k/1.png", fileName: "1.png" }),
  });
}

function detailOf(o: Order, onChanged = vi.fn(async () => {}), onNotice = vi.fn()) {
  return (
    <OrderDetail
      order={o}
      followUps={[]}
      onAccept={vi.fn()}
      onAccepted={vi.fn()}
      onListChanged={vi.fn(async () => {})}
      onChanged={onChanged}
      onNotice={onNotice}
    />
  );
}

function renderDetail(o: Order) {
  const onChanged = vi.fn(async () => {});
  const onNotice = vi.fn();
  render(detailOf(o, onChanged, onNotice));
  return { onChanged, onNotice };
}

const bodiesOf = (path: string) =>
  callsOf("api_call")
    .filter((c) => c.path === path)
    .map((c) => c.body);

beforeEach(() => setClockForTests(() => NOW));
afterEach(() => setClockForTests(null));

describe("order detail", () => {
  it("reveals the number as digits and keeps it out of the copy rows", async () => {
    serve();
    renderDetail(order({ remark: "打13800138000找王", cargoName: "钢材" }));
    expect(screen.getByText("号码加载中")).toBeInTheDocument();
    expect(await screen.findByText("13800138000")).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "复制货物" })).toBeInTheDocument();
    expect(screen.queryByRole("button", { name: "复制备注" })).not.toBeInTheDocument();
    expect(bodiesOf("/calls/reveal")[0]).toEqual({
      dialToken: "tok",
      purpose: "assign",
      party: "shipper",
      orderId: 7,
      displayName: "王经理",
    });
  });

  it("raises the reveal failure and shows the fallback text", async () => {
    serve({ "/calls/reveal": "0:" });
    const { onNotice } = renderDetail(order({}));
    expect(await screen.findByText("号码加载失败")).toBeInTheDocument();
    expect(onNotice).toHaveBeenCalledWith("货主号码加载失败", "bad");
  });

  it("records a quote at 22:30 for 00:30 the next day, follow-up first", async () => {
    serve();
    const { onNotice, onChanged } = renderDetail(order({}));
    fireEvent.click(screen.getByRole("button", { name: "联系结果" }));
    fireEvent.click(screen.getByRole("button", { name: "已报价，待回复" }));
    await waitFor(() => expect(screen.queryByRole("dialog")).not.toBeInTheDocument());
    expect(onChanged).toHaveBeenCalled();
    expect(
      callsOf("api_call")
        .map((c) => c.path)
        .slice(-2),
    ).toEqual(["/orders/7/follow-up", "/orders/7/contacted"]);
    expect(bodiesOf("/orders/7/contacted").at(-1)).toEqual({
      nextContactAt: "2024-05-11 00:30:00",
    });
    expect(onNotice).toHaveBeenCalledWith("已记下报价，2小时后再联系", "ok");
  });

  it("keeps the call dialog in its mode on a failed save", async () => {
    serve({ "/orders/7/contacted": "500:服务繁忙" });
    renderDetail(order({}));
    fireEvent.click(screen.getByRole("button", { name: "联系结果" }));
    fireEvent.click(screen.getByRole("button", { name: "约定再联系" }));
    fireEvent.click(screen.getByRole("button", { name: "明天9点" }));
    expect(await screen.findByText("服务繁忙")).toBeInTheDocument();
    expect(screen.getByText("选下次联系时间")).toBeInTheDocument();
    expect(bodiesOf("/orders/7/contacted").at(-1)).toEqual({
      nextContactAt: "2024-05-11 09:00:00",
    });
  });

  it("hands 空号 over to the correction dialog with that reason, sending nothing", () => {
    serve();
    renderDetail(order({}));
    fireEvent.click(screen.getByRole("button", { name: "联系结果" }));
    fireEvent.click(screen.getByRole("button", { name: "空号 / 打不通 / 信息部" }));
    fireEvent.click(screen.getByRole("button", { name: "空号" }));
    expect(screen.getByRole("dialog", { name: "提交纠错" })).toBeInTheDocument();
    expect(screen.getByRole("combobox")).toHaveValue("empty_number");
    expect(screen.queryByRole("button", { name: "撤回纠错" })).not.toBeInTheDocument();
    expect(bodiesOf("/orders/7/invalid-source")).toHaveLength(0);
  });

  it("closes the top dialog with Escape and keeps the typed follow-up", () => {
    serve();
    renderDetail(order({}));
    fireEvent.change(screen.getByPlaceholderText("写这次沟通的结果"), {
      target: { value: "货主说下午定" },
    });
    fireEvent.click(screen.getByRole("button", { name: "纠错" }));
    fireEvent.keyDown(window, { key: "Escape" });
    expect(screen.queryByRole("dialog")).not.toBeInTheDocument();
    expect(screen.getByPlaceholderText("写这次沟通的结果")).toHaveValue("货主说下午定");
  });

  it("keeps text typed as the card shows, and starts the drafts again for another contact", () => {
    serve();
    // Types in the commit that draws the card, before its passive effects: a loaded machine.
    function TypeAfterCommit() {
      useLayoutEffect(() => {
        fireEvent.change(screen.getByPlaceholderText("写这次沟通的结果"), {
          target: { value: "货主说下午定" },
        });
      }, []);
      return null;
    }
    const detail = (o: Order, typing: ReactNode) => (
      <>
        {detailOf(o)}
        {typing}
      </>
    );
    const { rerender } = render(detail(order({ staffNote: "老客户" }), <TypeAfterCommit />));
    expect(screen.getByPlaceholderText("写这次沟通的结果")).toHaveValue("货主说下午定");

    rerender(detail(order({ staffNote: "老客户" }), null));
    expect(screen.getByPlaceholderText("写这次沟通的结果")).toHaveValue("货主说下午定");

    rerender(detail(order({ staffNote: "改走高速", contactName: "李经理" }), null));
    expect(screen.getByPlaceholderText("写这次沟通的结果")).toHaveValue("");
    expect(screen.getByPlaceholderText("只给自己看的备注")).toHaveValue("改走高速");
  });

  it("submits a deal only with a receipt, and keeps the file after a failure", async () => {
    serve({ "/orders/7/deal/submit": "400:凭证看不清" });
    await saveSession(makeSession());
    renderDetail(order({ canSubmitDeal: true }));
    fireEvent.click(screen.getByRole("button", { name: "提交成交" }));
    const submit = screen.getByRole("button", { name: "提交" });
    expect(submit).toBeDisabled();
    const file = new File(["png"], "receipt.png", { type: "image/png" });
    fireEvent.change(screen.getByLabelText("收款凭证"), { target: { files: [file] } });
    fireEvent.click(submit);
    expect(await screen.findByText("凭证看不清")).toBeInTheDocument();
    expect(bodiesOf("/orders/7/deal/submit")[0]).toEqual({
      receiptUrl: "k/1.png",
      receiptFileName: "1.png",
    });
    expect(callsOf("upload_image")[0]).toMatchObject({ purpose: "deal_receipt" });
    expect(screen.getByRole("button", { name: "提交" })).toBeEnabled();
  });

  it("shows the deadline countdown from one ticking clock", async () => {
    vi.useFakeTimers({ toFake: ["setInterval", "clearInterval"] });
    serve();
    let at = NOW;
    setClockForTests(() => at);
    renderDetail(order({ deadlineAt: "2024-05-10T23:30:00", deadlineLabel: "跟进" }));
    expect(screen.getByText("跟进 01:00:00")).toHaveClass("countdown-plain");
    at += 1000;
    act(() => vi.advanceTimersByTime(1000));
    expect(screen.getByText("跟进 00:59:59")).toHaveClass("countdown-warn");
    vi.useRealTimers();
  });
});
