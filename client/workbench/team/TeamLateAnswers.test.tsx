// The team screen when answers come late, out of order, twice or after it was left, when a chosen
// employee leaves the list, and when the backend repeats ids.
import { fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { apiCalls } from "../../core/testing/fakeHost";
import { heldAnswers, type HeldAnswers } from "../../core/testing/heldAnswers";
import { TeamScreen } from "./TeamScreen";

vi.mock("../../core/host");

vi.setConfig({ testTimeout: 20_000 });

const review = (id: number, orderNo: string) => ({
  id,
  orderNo,
  reviewType: "deal",
  employeeName: "张伟",
  summary: "成交",
});

type Listed = { reviews: unknown[]; subordinates: unknown[] };

function serve(listed: Listed): HeldAnswers {
  return heldAnswers({
    "GET /reviews/pending": () => ({ items: listed.reviews }),
    "GET /employee/dispatch/pool": () => ({
      items: [{ id: 11, demandNo: "XQ11", shipperName: "鑫源", origin: "临沂", dest: "青岛" }],
    }),
    "GET /employee/subordinates": () => ({ items: listed.subordinates }),
    "GET /employee/team": () => ({ team: {}, items: [] }),
    "POST /reviews/3/approve": () => ({}),
    "POST /reviews/4/approve": () => ({}),
    "POST /employee/dispatch/assign": () => ({}),
  });
}

const block = (heading: string) =>
  screen.getByRole("heading", { name: heading }).closest("section")!;
const pressIn = (heading: string, name: string) =>
  fireEvent.click(within(block(heading)).getByRole("button", { name }));
const count = (call: string) => apiCalls().filter((c) => c === call).length;

type Case = [string, (host: HeldAnswers, listed: Listed, unmount: () => void) => Promise<void>];

describe("team screen with late answers", () => {
  it.each<Case>([
    [
      "a second press while an approval runs sends nothing; every action waits, only the pressed one is relabelled",
      async (host) => {
        host.hold("POST /reviews/3/approve");
        pressIn("QX3", "通过");
        pressIn("QX3", "提交中…");
        expect(within(block("QX3")).getByRole("button", { name: "提交中…" })).toBeDisabled();
        expect(within(block("QX4")).getByRole("button", { name: "通过" })).toBeDisabled();
        await host.release("POST /reviews/3/approve");
        await waitFor(() =>
          expect(within(block("QX3")).getByRole("button", { name: "通过" })).toBeEnabled(),
        );
        expect(count("POST /reviews/3/approve")).toBe(1);
      },
    ],
    [
      "a chosen employee no longer listed after a reload does not enable 分配",
      async (host, listed) => {
        fireEvent.click(screen.getByRole("tab", { name: "配单" }));
        fireEvent.change(screen.getByRole("combobox", { name: "分配给" }), {
          target: { value: "6" },
        });
        expect(screen.getByRole("button", { name: "分配" })).toBeEnabled();
        listed.subordinates = [{ id: 5, displayName: "张伟" }];
        fireEvent.click(screen.getByRole("tab", { name: /审核/ }));
        pressIn("QX3", "通过");
        fireEvent.click(screen.getByRole("tab", { name: "配单" }));
        await waitFor(() => expect(screen.queryByRole("option", { name: "陈静" })).toBeNull());
        expect(screen.getByRole("combobox", { name: "分配给" })).toHaveValue("");
        expect(screen.getByRole("button", { name: "分配" })).toBeDisabled();
        expect(host.held()).toEqual([]);
      },
    ],
    [
      "an approval failing after the screen was left shows and sends nothing",
      async (host, _listed, unmount) => {
        host.hold("POST /reviews/3/approve");
        pressIn("QX3", "通过");
        await waitFor(() => expect(host.held()).toEqual(["POST /reviews/3/approve"]));
        unmount();
        const before = apiCalls().length;
        await host.fail("POST /reviews/3/approve");
        expect(apiCalls().slice(before)).toEqual([]);
        expect(screen.queryByRole("alert")).toBeNull();
      },
    ],
    [
      "reviews with a repeated id each keep their block across a tab switch",
      async (_host, listed) => {
        listed.reviews = [review(3, "QX3"), review(3, "QX3-B"), review(4, "QX4")];
        pressIn("QX4", "通过");
        await screen.findByRole("heading", { name: "QX3-B" });
        fireEvent.click(screen.getByRole("tab", { name: "配单" }));
        fireEvent.click(screen.getByRole("tab", { name: /审核/ }));
        expect(screen.getAllByRole("heading", { level: 3 }).map((h) => h.textContent)).toEqual([
          "QX3",
          "QX3-B",
          "QX4",
        ]);
      },
    ],
  ])("%s", async (_name, play) => {
    const listed: Listed = {
      reviews: [review(3, "QX3"), review(4, "QX4")],
      subordinates: [
        { id: 5, displayName: "张伟" },
        { id: 6, displayName: "陈静" },
      ],
    };
    const host = serve(listed);
    const view = render(<TeamScreen onBack={() => {}} openReviews={() => {}} />);
    await screen.findByRole("heading", { name: "QX4" });
    await play(host, listed, view.unmount);
  });
});
