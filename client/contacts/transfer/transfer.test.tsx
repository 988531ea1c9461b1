import { fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { callsOf, fakeHost } from "../../core/testing/fakeHost";
import { readContact } from "../contact";
import { HandOverDialog } from "./HandOverDialog";
import { TransferDialog } from "./TransferDialog";

vi.mock("../../core/host");

type Api = { method: string; path: string; query: Record<string, string>; body: unknown };

const ACTIVE = { items: [{ id: 1, name: "王建国" }, { id: 2, name: "李晓梅" }, { id: 3 }] };
const LEFT = {
  items: [
    { id: 5, name: "刘洋" },
    { id: 2, name: "李晓梅" },
  ],
};

function backend(routes: Record<string, (request: Api) => unknown>) {
  fakeHost({
    api_call: (args) => {
      const request = args as unknown as Api;
      const inactive = request.query.inactive === "1" ? "?inactive" : "";
      const route = routes[`${request.method} ${request.path}${inactive}`];
      if (!route) throw `404:${request.path}`;
      return route(request);
    },
  });
}

const bodiesOf = (path: string) =>
  callsOf("api_call")
    .filter((args) => args.path === path)
    .map((args) => args.body);

afterEach(() => vi.clearAllMocks());

describe("TransferDialog", () => {
  function renderTransfer(name: string) {
    const contact = readContact({ id: 8, name, ownerEmployeeId: 2 })!;
    const onTransferred = vi.fn();
    render(
      <TransferDialog
        contact={contact}
        onClose={vi.fn()}
        onTransferred={onTransferred}
        onListChanged={vi.fn()}
      />,
    );
    return onTransferred;
  }

  it("never offers the current owner and moves the contact on one press", async () => {
    backend({ "GET /contacts/assignees": () => ACTIVE, "POST /contacts/transfer": () => ({}) });
    const onTransferred = renderTransfer("");
    expect(await screen.findByRole("dialog", { name: "划转" })).toBeInTheDocument();
    fireEvent.click(await screen.findByRole("button", { name: "同事 #3" }));
    expect(screen.queryByRole("button", { name: "李晓梅" })).toBeNull();
    await waitFor(() => expect(onTransferred).toHaveBeenCalledWith("已把划给同事 #3"));
    expect(bodiesOf("/contacts/transfer")).toEqual([{ id: 8, toEmployeeId: 3, deviceId: "dev-1" }]);
  });

  it("shows why the colleague list failed", async () => {
    backend({ "GET /contacts/assignees": () => Promise.reject("500:") });
    renderTransfer("王老板");
    expect(await screen.findByText("加载同事失败")).toBeInTheDocument();
  });

  it("shows the backend's refusal and stays open", async () => {
    backend({
      "GET /contacts/assignees": () => ACTIVE,
      "POST /contacts/transfer": () => Promise.reject("400:只能转给团队里在职的同事"),
    });
    const onTransferred = renderTransfer("王老板");
    fireEvent.click(await screen.findByRole("button", { name: "王建国" }));
    expect(await screen.findByText("只能转给团队里在职的同事")).toBeInTheDocument();
    expect(onTransferred).not.toHaveBeenCalled();
    expect(screen.getByRole("dialog", { name: "划转王老板" })).toBeInTheDocument();
  });

  it("says so when nobody can take the contact", async () => {
    backend({ "GET /contacts/assignees": () => ({ items: [{ id: 2, name: "李晓梅" }] }) });
    renderTransfer("王老板");
    expect(await screen.findByText("没有可接手的同事。")).toBeInTheDocument();
  });
});

describe("HandOverDialog", () => {
  function renderHandOver() {
    const onHandedOver = vi.fn();
    render(
      <HandOverDialog onClose={vi.fn()} onHandedOver={onHandedOver} onListChanged={vi.fn()} />,
    );
    return onHandedOver;
  }

  const pick = (side: string, name: string) =>
    fireEvent.click(
      within(screen.getByRole("group", { name: side })).getByRole("button", { name }),
    );

  it("needs two different colleagues and reports 0 moved when the answer does not say", async () => {
    backend({
      "GET /contacts/assignees": () => ACTIVE,
      "GET /contacts/assignees?inactive": () => LEFT,
      "POST /contacts/transfer-all": () => ({}),
    });
    const onHandedOver = renderHandOver();
    await screen.findByRole("group", { name: "交出" });
    const confirm = screen.getByRole("button", { name: "确认交接" });
    pick("交出", "李晓梅");
    pick("接手", "李晓梅");
    expect(confirm).toBeDisabled();
    pick("交出", "刘洋");
    expect(confirm).toBeEnabled();
    fireEvent.click(confirm);
    await waitFor(() => expect(onHandedOver).toHaveBeenCalledWith("已把刘洋的 0 名客户划给李晓梅"));
    expect(bodiesOf("/contacts/transfer-all")).toEqual([
      { fromEmployeeId: 5, toEmployeeId: 2, deviceId: "dev-1" },
    ]);
  });

  it("shows neither list when one fails", async () => {
    backend({
      "GET /contacts/assignees": () => ACTIVE,
      "GET /contacts/assignees?inactive": () => Promise.reject("403:没有权限"),
    });
    renderHandOver();
    expect(await screen.findByText("没有权限")).toBeInTheDocument();
    expect(screen.queryByRole("group")).toBeNull();
  });

  it("says so when a side has nobody to choose", async () => {
    backend({
      "GET /contacts/assignees": () => ({ items: [] }),
      "GET /contacts/assignees?inactive": () => LEFT,
    });
    renderHandOver();
    expect(await screen.findByText("没有可选同事")).toBeInTheDocument();
  });

  it("keeps the choices after a refused hand-over", async () => {
    backend({
      "GET /contacts/assignees": () => ACTIVE,
      "GET /contacts/assignees?inactive": () => LEFT,
      "POST /contacts/transfer-all": () => Promise.reject("500:"),
    });
    const onHandedOver = renderHandOver();
    await screen.findByRole("group", { name: "交出" });
    pick("交出", "刘洋");
    pick("接手", "王建国");
    fireEvent.click(screen.getByRole("button", { name: "确认交接" }));
    expect(await screen.findByText("交接失败")).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "确认交接" })).toBeEnabled();
    expect(screen.getByRole("button", { name: "刘洋" })).toHaveAttribute("aria-pressed", "true");
    expect(onHandedOver).not.toHaveBeenCalled();
  });
});
