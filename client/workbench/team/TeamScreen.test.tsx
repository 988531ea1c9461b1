import { fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { callsOf, fakeHost } from "../../core/testing/fakeHost";
import { TeamScreen } from "./TeamScreen";

vi.mock("../../core/host");

afterEach(() => vi.clearAllMocks());

const ANSWERS: Record<string, unknown> = {
  "GET /reviews/pending": {
    items: [
      { id: 3, reviewType: "deal", orderNo: "QX3", employeeName: "张伟", summary: "成交 ¥300" },
      {
        id: 4,
        reviewType: "invalid_source",
        orderNo: "QX4",
        employeeName: "陈静",
        invalidReasonLabel: "重复单",
      },
    ],
  },
  "GET /employee/dispatch/pool": {
    data: {
      items: [
        {
          id: 11,
          demandNo: "XQ11",
          shipperName: "鑫源",
          origin: "临沂",
          dest: "",
          freightAmount: null,
        },
        {
          id: 12,
          demandNo: "XQ12",
          shipperName: "宏达",
          origin: "潍坊",
          dest: "青岛",
          freightAmount: "abc",
        },
      ],
    },
  },
  "GET /employee/subordinates": { data: { items: [{ id: 5, display_name: "张伟" }, { id: 6 }] } },
  "GET /employee/team": {
    team: { today: { dealCount: 2 }, month: { dealCount: 31 }, pendingAccept: 4, following: 7 },
    items: [
      { id: 5, displayName: "张伟", deviceLockEnabled: true, pendingAccept: 1, following: 3 },
      { id: 6, displayName: "陈静", deviceLockEnabled: 1, pendingAccept: 0, following: 2 },
    ],
  },
};

function renderTeam(answers: Record<string, unknown> = ANSWERS, fail: Record<string, string> = {}) {
  fakeHost({
    api_call: (args) => {
      const key = `${String(args.method)} ${String(args.path)}`;
      if (fail[key] !== undefined) throw fail[key];
      return key.startsWith("POST") ? {} : answers[key];
    },
  });
  const openReviews = vi.fn();
  render(<TeamScreen onBack={vi.fn()} openReviews={openReviews} />);
  return openReviews;
}

const posts = () =>
  callsOf("api_call")
    .filter((args) => args.method === "POST")
    .map((args) => [args.path, args.body]);

const block = (heading: string) =>
  screen.getByRole("heading", { name: heading }).closest("section")!;

describe("TeamScreen reviews", () => {
  it("approves with the review's type and rejects with the reason as typed", async () => {
    const openReviews = renderTeam();
    expect(await screen.findByRole("tab", { name: "审核 2" })).toBeInTheDocument();
    expect(within(block("QX4")).getByText("陈静 · 重复单")).toBeInTheDocument();
    expect(within(block("QX4")).getByText("纠错")).toBeInTheDocument();

    fireEvent.click(within(block("QX3")).getByRole("button", { name: "通过" }));
    await waitFor(() => expect(posts()).toHaveLength(1));

    const reject = within(block("QX4")).getByRole("button", { name: "驳回" });
    const reason = within(block("QX4")).getByPlaceholderText("驳回原因");
    fireEvent.change(reason, { target: { value: "   " } });
    expect(reject).toBeDisabled();
    fireEvent.change(reason, { target: { value: " 不是重复单 " } });
    fireEvent.click(reject);
    await waitFor(() =>
      expect(posts()).toEqual([
        ["/reviews/3/approve", { type: "deal" }],
        ["/reviews/4/reject", { type: "invalid_source", reason: " 不是重复单 " }],
      ]),
    );
    fireEvent.click(screen.getByRole("button", { name: "去订单里看原单" }));
    expect(openReviews).toHaveBeenCalledTimes(1);
  });

  it("reads 审核 with nothing after it when none is pending", async () => {
    renderTeam({ ...ANSWERS, "GET /reviews/pending": { items: [] } });
    expect(await screen.findByText("没有待审批")).toBeInTheDocument();
    expect(screen.getByRole("tab", { name: "审核" }).textContent).toBe("审核 ");
  });

  it.each([
    ["POST /reviews/3/approve", "500:", "QX3", "通过", "审批失败"],
    ["POST /reviews/3/approve", "409:已经审批过了", "QX3", "通过", "已经审批过了"],
    ["POST /reviews/4/reject", "500:", "QX4", "驳回", "驳回失败"],
  ])("shows a failed %s (%j) and keeps the reason", async (key, failure, review, button, shown) => {
    renderTeam(ANSWERS, { [key]: failure });
    await screen.findByRole("tab", { name: "审核 2" });
    fireEvent.change(within(block(review)).getByPlaceholderText("驳回原因"), {
      target: { value: "价不对" },
    });
    fireEvent.click(within(block(review)).getByRole("button", { name: button }));
    expect(await screen.findByRole("alert")).toHaveTextContent(shown);
    expect(within(block(review)).getByPlaceholderText("驳回原因")).toHaveValue("价不对");
  });
});

describe("TeamScreen dispatch", () => {
  it("assigns a demand to the chosen employee", async () => {
    renderTeam();
    fireEvent.click(await screen.findByRole("tab", { name: "配单" }));
    const first = block("临沂 → —");
    expect(within(first).getByText("—")).toBeInTheDocument();
    expect(within(block("潍坊 → 青岛")).getByText("¥0")).toBeInTheDocument();
    const assign = within(first).getByRole("button", { name: "分配" });
    expect(assign).toBeDisabled();
    const select = within(first).getByRole("combobox", { name: "分配给" });
    expect([...select.querySelectorAll("option")].map((o) => o.textContent)).toEqual([
      "选择员工",
      "张伟",
      "员工6",
    ]);
    fireEvent.change(select, { target: { value: "6" } });
    fireEvent.click(assign);
    await waitFor(() =>
      expect(posts()).toEqual([["/employee/dispatch/assign", { demandId: 11, employeeId: 6 }]]),
    );
  });
});

describe("TeamScreen members", () => {
  it("shows the figures and releases a locked member's device lock", async () => {
    renderTeam();
    fireEvent.click(await screen.findByRole("tab", { name: "下级" }));
    const rows = screen.getAllByRole("row").slice(1);
    expect(rows.map((row) => row.textContent)).toEqual(["张伟13已锁解除设备锁", "陈静02未锁"]);
    expect(screen.getByText("跟单中").nextSibling).toHaveTextContent("7");
    fireEvent.click(within(rows[0]).getByRole("button", { name: "解除设备锁" }));
    await waitFor(() =>
      expect(posts()).toEqual([["/employee/subordinates/5/device-lock/reset", {}]]),
    );
  });

  it("keeps the last data when a reload fails", async () => {
    let failing = false;
    fakeHost({
      api_call: (args) => {
        const key = `${String(args.method)} ${String(args.path)}`;
        if (failing && key === "GET /employee/team") throw "500:";
        if (key.startsWith("POST")) {
          failing = true;
          return {};
        }
        return ANSWERS[key];
      },
    });
    render(<TeamScreen onBack={vi.fn()} openReviews={vi.fn()} />);
    fireEvent.click(await screen.findByRole("tab", { name: "下级" }));
    fireEvent.click(await screen.findByRole("button", { name: "解除设备锁" }));
    expect(await screen.findByRole("alert")).toHaveTextContent("团队数据加载失败");
    expect(screen.getByText("张伟")).toBeInTheDocument();
  });
});
