// The call-result and deal dialogs and the review detail when answers come late or twice.
import { fireEvent, render, screen, within } from "@testing-library/react";
import { saveSession } from "../core/session";
import { makeSession } from "../core/testing/fakeHost";
import { heldAnswers, type HeldAnswers } from "../core/testing/heldAnswers";
import { OrdersPage } from "./OrdersPage";
import {
  describeLateAnswers,
  openOrder,
  pressEither,
  type LateAnswerRow,
} from "./testing/lateAnswerRows";

vi.mock("../core/host");

// The first render of a file pays for loading the page's modules; a busy machine needs room.
vi.setConfig({ testTimeout: 20_000 });

const following = (id: number, origin: string) => ({
  id,
  orderNo: `QX-${id}`,
  status: "order_following",
  origin,
  dest: "杭州",
  canSubmitDeal: true,
});
const A = following(7, "济南");
const B = following(8, "青岛");
const REVIEWS = [
  { id: 3, reviewType: "deal", employeeName: "李晓梅" },
  { id: 4, reviewType: "deal", employeeName: "周强" },
];

function serve(): HeldAnswers {
  return heldAnswers({
    "GET /orders": () => ({ items: [A, B] }),
    "GET /orders/7": () => ({ order: A, followUps: [] }),
    "GET /orders/8": () => ({ order: B, followUps: [] }),
    "POST /orders/7/follow-up": () => ({}),
    "POST /orders/7/contacted": () => ({}),
    "POST /orders/7/deal/submit": () => ({}),
    upload_image: () => ({ key: "k/1.png", fileName: "1.png" }),
    "GET /reviews/pending": () => ({ items: REVIEWS }),
    "POST /reviews/3/approve": () => ({}),
  });
}

function detailButton(name: string) {
  return within(screen.getByRole("article", { name: "订单详情" })).getByRole("button", { name });
}

const SCREENS: [string, LateAnswerRow][] = [
  [
    "call result",
    {
      open: async () => {
        fireEvent.click(screen.getByRole("tab", { name: "跟单中" }));
        await openOrder("济南");
        fireEvent.click(detailButton("联系结果"));
        await screen.findByText("记下这通电话的结果");
      },
      call: "POST /orders/7/follow-up",
      press: () => pressEither("已报价，待回复", "保存中…"),
      busyLabel: "保存中…",
      moveOn: () => openOrder("青岛"),
      doneText: "已记下报价，2小时后再联系",
      failText: "通话记录写不进去",
      // The save is one action of two calls: it ends for order A, then B's view is re-read.
      reread: ["POST /orders/7/contacted", "GET /orders/8", "GET /orders"],
    },
  ],
  [
    "deal",
    {
      open: async () => {
        fireEvent.click(screen.getByRole("tab", { name: "跟单中" }));
        await openOrder("济南");
        fireEvent.click(detailButton("提交成交"));
        const file = new File(["png"], "receipt.png", { type: "image/png" });
        fireEvent.change(await screen.findByLabelText("收款凭证"), { target: { files: [file] } });
      },
      call: "POST /orders/7/deal/submit",
      press: () => pressEither("提交", "提交中…"),
      busyLabel: "提交中…",
      moveOn: () => openOrder("青岛"),
      doneText: "",
      failText: "凭证看不清",
      reread: ["GET /orders/8", "GET /orders"],
    },
  ],
  [
    "review",
    {
      open: async () => {
        fireEvent.click(await screen.findByText("审批 #3"));
        await screen.findByRole("heading", { level: 2, name: "审批 #3" });
      },
      call: "POST /reviews/3/approve",
      press: () => pressEither("通过", "提交中…"),
      busyLabel: "提交中…",
      moveOn: async () => {
        fireEvent.click(screen.getByText("审批 #4"));
        await screen.findByRole("heading", { level: 2, name: "审批 #4" });
      },
      doneText: "已通过",
      failText: "审批已被处理",
      reread: ["GET /reviews/pending"],
    },
  ],
];

async function start(row: LateAnswerRow) {
  const host = serve();
  await saveSession(makeSession());
  const reviews = row.call.startsWith("POST /reviews");
  render(
    <OrdersPage
      session={makeSession({ isManager: reviews })}
      focus={reviews ? { reviews: true } : null}
      onFocusHandled={() => {}}
    />,
  );
  await row.open();
  return host;
}

describeLateAnswers(SCREENS, start);
