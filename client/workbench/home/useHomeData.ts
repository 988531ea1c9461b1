import { useEffect, useState } from "react";
import { apiRequest } from "../../core/api";
import { useLatestLoad } from "../../core/screen/hooks";
import { readReviews, type Review } from "../../orders/review";
import { readMemos, type Memo } from "../memos/memo";
import { readTodoList, type TodoList } from "../todos/todoList";
import { readWorkDone, type WorkDone } from "../workDone";

export type HomeData = {
  workDone?: WorkDone;
  todos?: TodoList;
  memos?: Memo[];
  reviews?: Review[];
};

/** The home's four loads, each on its own; a failed one leaves its area as it was. */
export function useHomeData(isManager: boolean): HomeData {
  const [data, setData] = useState<HomeData>({});
  const workDone = useLatestLoad().start;
  const todos = useLatestLoad().start;
  const memos = useLatestLoad().start;
  const reviews = useLatestLoad().start;

  useEffect(() => {
    const fill =
      <K extends keyof HomeData>(key: K, read: (answer: unknown) => HomeData[K]) =>
      (answer: unknown) =>
        setData((shown) => ({ ...shown, [key]: read(answer) }));
    const silent = () => undefined;
    void workDone(() => apiRequest("GET", "/me/work-done"), {
      done: fill("workDone", readWorkDone),
      failed: silent,
    });
    void todos(() => apiRequest("GET", "/me/todos"), {
      done: fill("todos", readTodoList),
      failed: silent,
    });
    void memos(() => apiRequest("GET", "/memos"), {
      done: fill("memos", readMemos),
      failed: silent,
    });
    if (isManager) {
      void reviews(() => apiRequest("GET", "/reviews/pending"), {
        done: fill("reviews", readReviews),
        failed: silent,
      });
    }
  }, [isManager, workDone, todos, memos, reviews]);

  return data;
}
