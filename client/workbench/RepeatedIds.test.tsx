// Lists whose backend ids repeat: every row is drawn, once, also after the answer is replaced.
import { render, screen, waitFor } from "@testing-library/react";
import type { ReactElement } from "react";
import { heldAnswers } from "../core/testing/heldAnswers";
import { WorkbenchHome } from "./home/WorkbenchHome";
import { MemosScreen } from "./memos/MemosScreen";
import { PerformanceView } from "./performance/PerformanceView";
import { rowKeys } from "./rowKeys";

vi.mock("../core/host");

vi.setConfig({ testTimeout: 20_000 });

afterEach(() => vi.restoreAllMocks());

const deal = (orderNo: string) => ({ orderId: 9, orderNo, origin: "临沂", dest: orderNo });
const memo = (text: string) => ({ id: 4, text, updatedAt: "2026-03-03T09:00:00+08:00" });
const todo = (title: string) => ({ id: "lead-6", title });

describe("rows with repeated ids", () => {
  it("keys each repeat apart and keeps first ids as they are", () => {
    expect(rowKeys([3, 4, 3, 3, "a", "a"])).toEqual(["3", "4", "3#1", "3#2", "a", "a#1"]);
  });

  it.each<[string, () => ReactElement, Record<string, unknown>, string[]]>([
    [
      "recent deals",
      () => <PerformanceView onBack={() => {}} openOrder={() => {}} />,
      { "GET /me/performance": { recentDeals: [deal("甲地"), deal("乙地")] } },
      ["甲地", "乙地"],
    ],
    [
      "memos",
      () => <MemosScreen onBack={() => {}} />,
      { "GET /memos": { items: [memo("第一条"), memo("第二条")] } },
      ["第一条", "第二条"],
    ],
    [
      "home to-dos and memos",
      () => (
        <WorkbenchHome
          isManager={false}
          onOpenModule={() => {}}
          onOpenTodo={() => {}}
          onOpenLane={() => {}}
        />
      ),
      {
        "GET /me/todos": { items: [todo("线索一"), todo("线索二")] },
        "GET /memos": { items: [memo("备忘一"), memo("备忘二")] },
        "GET /me/work-done": {},
      },
      ["线索一", "线索二", "备忘一", "备忘二"],
    ],
  ])("%s", async (_name, view, answers, texts) => {
    const warn = vi.spyOn(console, "error");
    heldAnswers(Object.fromEntries(Object.entries(answers).map(([k, v]) => [k, () => v])));
    render(view());
    for (const text of texts) {
      await waitFor(() => expect(screen.getAllByText(new RegExp(text))).toHaveLength(1));
    }
    expect(warn).not.toHaveBeenCalled();
  });
});
