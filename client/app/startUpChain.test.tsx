import { fireEvent, render, screen } from "@testing-library/react";
import { useEffect } from "react";
import { apiCalls, fakeHost, makeSession } from "../core/testing/fakeHost";
import { AppShell } from "./AppShell";
import type { LeadReturnWarningProps } from "../contacts/leads/LeadReturnWarning";

vi.mock("../core/host");
vi.mock("./pageSlots", () => ({
  OrdersPage: () => <p>订单页</p>,
  WorkbenchPage: () => <p>工作台页</p>,
  MessagesPage: () => <p>消息页</p>,
  MinePage: () => <p>我的页</p>,
}));

// The real notice popup leads; the two popups after it only show when they are present.
vi.mock("../contacts/leads/LeadReturnWarning", () => ({
  LeadReturnWarning: ({ onVisibleChange }: LeadReturnWarningProps) => {
    useEffect(() => onVisibleChange(false), [onVisibleChange]);
    return <p>线索回收检查</p>;
  },
}));
vi.mock("../contacts/appointments/AppointmentDuePopup", () => ({
  AppointmentDuePopup: () => <p>预约到期弹窗</p>,
}));

afterEach(() => vi.clearAllMocks());

describe("the start-up popup chain", () => {
  it("starts the lead-return warning only after the last announcement, then the due popup", async () => {
    fakeHost({
      api_call: (args) => {
        const key = `${String(args.method)} ${String(args.path)}`;
        if (key === "GET /notices")
          return { items: [{ id: 1, kind: "announce", title: "值班安排" }] };
        if (key === "POST /notices/read" || key === "GET /me/badges") return {};
        throw "404:未知接口";
      },
    });
    const { unmount } = render(
      <AppShell session={makeSession()} onSession={vi.fn()} onLogout={vi.fn()} />,
    );
    expect(await screen.findByRole("dialog", { name: "公告" })).toBeInTheDocument();
    expect(screen.queryByText("线索回收检查")).not.toBeInTheDocument();
    expect(screen.queryByText("预约到期弹窗")).not.toBeInTheDocument();

    // The popups stay across page changes.
    fireEvent.click(screen.getByRole("button", { name: "我的" }));
    expect(screen.getByRole("dialog", { name: "公告" })).toBeInTheDocument();

    fireEvent.click(screen.getByRole("button", { name: "知道了" }));
    expect(await screen.findByText("线索回收检查")).toBeInTheDocument();
    expect(await screen.findByText("预约到期弹窗")).toBeInTheDocument();
    expect(screen.queryByRole("dialog")).not.toBeInTheDocument();

    unmount();
    expect(screen.queryByText("预约到期弹窗")).not.toBeInTheDocument();
    expect(apiCalls().filter((c) => c.includes("/notices"))).toEqual([
      "GET /notices",
      "POST /notices/read",
    ]);
  });
});
