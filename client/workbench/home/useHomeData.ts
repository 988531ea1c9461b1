import { useEffect, useState } from "react";
import { apiRequest } from "../../core/api";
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

/** The home's four loads, each on its own; a failed one leaves its area empty. */
export function useHomeData(isManager: boolean): HomeData {
  const [data, setData] = useState<HomeData>({});

  useEffect(() => {
    let current = true;
    const load = <K extends keyof HomeData>(
      key: K,
      path: string,
      read: (answer: unknown) => HomeData[K],
    ) => {
      apiRequest("GET", path).then(
        (answer) => {
          if (current) setData((shown) => ({ ...shown, [key]: read(answer) }));
        },
        () => undefined,
      );
    };
    load("workDone", "/me/work-done", readWorkDone);
    load("todos", "/me/todos", readTodoList);
    load("memos", "/memos", readMemos);
    if (isManager) load("reviews", "/reviews/pending", readReviews);
    return () => {
      current = false;
    };
  }, [isManager]);

  return data;
}
