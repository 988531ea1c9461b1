// The follow-up card, the save-to-contacts dialog, the order entry dialog and the contact number
// when answers come late or twice.
import { fireEvent, render, screen, waitFor, within } from "@testing-library/react";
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

const following = (id: number, origin: string, extra: object = {}) => ({
  id,
  orderNo: `QX-${id}`,
  status: "order_following",
  origin,
  dest: "杭州",
  logisticsProgress: "lp_driver_assigned",
  assignedDriver: { phone: `1390013900${id}`, name: "赵师傅", plate: "鲁A1" },
  ...extra,
});
const A = following(7, "济南", { contactDialToken: "dt-7", contactName: "王总" });
const B = following(8, "青岛", { contactPhone: "13800138008", phoneVisible: true });

const REVEAL = "POST /calls/reveal";

function serve(): HeldAnswers {
  return heldAnswers({
    "GET /orders": () => ({ items: [A, B] }),
    "GET /orders/7": () => ({ order: A, followUps: [] }),
    "GET /orders/8": () => ({ order: B, followUps: [] }),
    [REVEAL]: () => ({ phone: "13700137007" }),
    "POST /orders/7/follow-up": () => ({}),
    "POST /orders/7/contacted": () => ({}),
    "POST /orders/7/mark": () => ({}),
    "POST /contacts/from-order/preview": () => ({ name: "赵师傅", phone: "13900139007" }),
    "POST /contacts/from-order": () => ({}),
    "POST /orders/self": () => ({ order: { ...A, id: 9, origin: "北京" } }),
    "GET /orders/9": () => ({ order: { ...A, id: 9, origin: "北京" }, followUps: [] }),
  });
}

const detail = () => within(screen.getByRole("article", { name: "订单详情" }));

async function openFollowingA() {
  fireEvent.click(screen.getByRole("tab", { name: "跟单中" }));
  await openOrder("济南");
}

const ROWS: [string, LateAnswerRow][] = [
  [
    "follow-up",
    {
      open: async () => {
        await openFollowingA();
        fireEvent.change(screen.getByPlaceholderText("写这次沟通的结果"), {
          target: { value: "货主说明天装" },
        });
      },
      call: "POST /orders/7/follow-up",
      press: () => pressEither("保存跟进", "保存中…"),
      busyLabel: "保存中…",
      moveOn: () => openOrder("青岛"),
      doneText: "已写入跟进",
      failText: "跟进写不进去",
      reread: ["GET /orders/8", "GET /orders"],
    },
  ],
  [
    "next contact",
    {
      open: async () => {
        await openFollowingA();
        fireEvent.change(screen.getByLabelText("下次联系"), {
          target: { value: "2024-05-11T09:00" },
        });
      },
      call: "POST /orders/7/contacted",
      press: () => pressEither("标记已联系", "提交中…"),
      busyLabel: "提交中…",
      moveOn: () => openOrder("青岛"),
      doneText: "已标记联系",
      failText: "时间不对",
      reread: ["GET /orders/8", "GET /orders"],
    },
  ],
  [
    "order note",
    {
      open: openFollowingA,
      call: "POST /orders/7/mark",
      press: () => pressEither("保存备注", "保存中…"),
      busyLabel: "保存中…",
      moveOn: () => openOrder("青岛"),
      doneText: "备注已保存",
      failText: "备注太长",
      reread: ["GET /orders/8", "GET /orders"],
    },
  ],
  [
    "save to contacts",
    {
      open: async () => {
        await openFollowingA();
        fireEvent.click(detail().getByRole("button", { name: "存司机" }));
        await screen.findByDisplayValue("13900139007");
      },
      call: "POST /contacts/from-order",
      press: () => pressEither("存入通讯录", "保存中…"),
      busyLabel: "保存中…",
      moveOn: () => openOrder("青岛"),
      doneText: "已存入通讯录",
      failText: "通讯录已有此人",
      reread: [],
    },
  ],
  [
    "order entry",
    {
      open: async () => {
        fireEvent.click(screen.getByRole("button", { name: "录入订单" }));
        fireEvent.click(await screen.findByRole("button", { name: "斜杠" }));
      },
      call: "POST /orders/self",
      press: () => pressEither("录入并找车", "录入中…"),
      busyLabel: "录入中…",
      doneText: "",
      failText: "",
      reread: [],
    },
  ],
];

async function start(row: LateAnswerRow) {
  const host = serve();
  await saveSession(makeSession());
  render(<OrdersPage session={makeSession()} focus={null} onFocusHandled={() => {}} />);
  await row.open();
  return host;
}

describeLateAnswers(ROWS, start);

describe("contact number with late answers", () => {
  it.each([
    ["answered", true],
    ["failing", false],
  ])("a reveal %s after a switch shows on neither order", async (_case, succeeds) => {
    const host = serve();
    await saveSession(makeSession());
    host.hold(REVEAL);
    render(<OrdersPage session={makeSession()} focus={null} onFocusHandled={() => {}} />);
    await openFollowingA();
    await waitFor(() => expect(host.held()).toEqual([REVEAL]));
    expect(detail().getByText("号码加载中")).toBeInTheDocument();
    await openOrder("青岛");
    if (succeeds) await host.release(REVEAL);
    else await host.fail(REVEAL, { text: "403:只能查看自己已接订单的号码" });
    expect(detail().getByText("13800138008")).toBeInTheDocument();
    expect(screen.queryByText("13700137007")).toBeNull();
    expect(screen.queryByText("只能查看自己已接订单的号码")).toBeNull();
  });
});
