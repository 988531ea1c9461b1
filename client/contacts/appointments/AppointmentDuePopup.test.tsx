import { fireEvent, render, screen } from "@testing-library/react";
import { setClockForTests } from "../../core/clock";
import { fakeHost } from "../../core/testing/fakeHost";
import { shanghai } from "../testing/fakePlatform";
import { AppointmentDuePopup } from "./AppointmentDuePopup";

vi.mock("../../core/host");

const DUE = {
  items: [
    {
      id: 1,
      contactName: "王老板",
      whenText: "今天 10:00",
      route: "临沂 → 石家庄",
      contactPhone: "138",
    },
    { id: 2, contactName: "<b>李</b>" },
    { id: 3, contactName: "赵" },
  ],
};

function mount(answer: () => unknown = () => DUE) {
  fakeHost({ api_call: answer });
  const onOpenLead = vi.fn();
  const view = render(<AppointmentDuePopup onOpenLead={onOpenLead} />);
  return { onOpenLead, ...view };
}

const seenToday = () => JSON.parse(localStorage.getItem("qx.desktop.due.2024-05-01") ?? "[]");

beforeEach(() => {
  localStorage.clear();
  setClockForTests(() => shanghai("2024-05-01 09:00:00"));
});
afterEach(() => {
  setClockForTests(null);
  vi.clearAllMocks();
});

describe("AppointmentDuePopup", () => {
  it("shows the items one at a time and remembers each one seen today", async () => {
    const { unmount } = mount();
    expect(await screen.findByRole("dialog", { name: "约定要到了 1/3" })).toBeInTheDocument();
    expect(screen.getByText("今天 10:00")).toBeInTheDocument();
    expect(screen.getByText("临沂 → 石家庄")).toBeInTheDocument();
    fireEvent.click(screen.getByRole("button", { name: "下一条" }));
    expect(screen.getByRole("heading", { name: "<b>李</b>" })).toBeInTheDocument();
    fireEvent.keyDown(window, { key: "Escape" });
    expect(screen.getByRole("dialog", { name: "约定要到了 3/3" })).toBeInTheDocument();
    fireEvent.click(screen.getByRole("button", { name: "知道了" }));
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(seenToday()).toEqual([1, 2, 3]);
    unmount();
    mount();
    await new Promise((resolve) => setTimeout(resolve, 0));
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("goes to the lead on 去跟进, marking only that item", async () => {
    const { onOpenLead, unmount } = mount();
    fireEvent.click(await screen.findByRole("button", { name: "去跟进" }));
    expect(onOpenLead).toHaveBeenCalledWith(1);
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(seenToday()).toEqual([1]);
    unmount();
    mount();
    expect(await screen.findByRole("dialog", { name: "约定要到了 1/2" })).toBeInTheDocument();
  });

  it("shows nothing when the fetch fails", async () => {
    mount(() => {
      throw "500:";
    });
    await new Promise((resolve) => setTimeout(resolve, 0));
    expect(screen.queryByRole("dialog")).toBeNull();
  });
});
