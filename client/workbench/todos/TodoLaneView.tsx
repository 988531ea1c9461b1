import { useEffect, useState } from "react";
import type { LeadStart } from "../../contacts/leads/leadStart";
import { apiRequest } from "../../core/api";
import { useLatestLoad } from "../../core/screen/hooks";
import type { Session } from "../../core/session";
import { EmptyText } from "../../core/ui/EmptyText";
import { SubPageHeader } from "../../core/ui/SubPageHeader";
import { readReviews } from "../../orders/review";
import type { WorkbenchModuleId } from "../modules";
import { rowKeys } from "../rowKeys";
import { followTodo } from "./followTodo";
import { reviewAsTodo } from "./reviewTodos";
import {
  EMPTY_LANE_TEXT,
  hiddenCount,
  laneCount,
  laneHeading,
  laneModule,
  laneMoreText,
} from "./todoBoard";
import type { TodoItem, TodoLane } from "./todoItem";
import { itemsInLane, readTodoList, type TodoList } from "./todoList";
import { TodoRow } from "./TodoRow";

type TodoLaneViewProps = {
  session: Session;
  lane: TodoLane;
  openLead: (start: LeadStart) => void;
  openContact: (focus: number | null) => void;
  openOrder: (orderId: number) => void;
  openFollowing: () => void;
  openReviews: () => void;
  openModule: (module: WorkbenchModuleId) => void;
  onBack: () => void;
};

/** Every to-do of one lane; loads fail silently and leave the lane empty. */
export function TodoLaneView(props: TodoLaneViewProps) {
  const { session, lane, openModule, onBack } = props;
  const [list, setList] = useState<TodoList>();
  const [reviewTodos, setReviewTodos] = useState<TodoItem[]>([]);
  const loadsReviews = lane === "review" && session.isManager;

  const todos = useLatestLoad().start;
  const reviews = useLatestLoad().start;

  useEffect(() => {
    void todos(() => apiRequest("GET", "/me/todos"), {
      done: (answer) => setList(readTodoList(answer)),
    });
    if (!loadsReviews) return;
    void reviews(() => apiRequest("GET", "/reviews/pending"), {
      done: (answer) => setReviewTodos(readReviews(answer).map(reviewAsTodo)),
    });
  }, [loadsReviews, todos, reviews]);

  const items = lane === "review" ? reviewTodos : itemsInLane(list?.items ?? [], lane);
  const count = list ? laneCount(list, lane, reviewTodos.length) : reviewTodos.length;
  const hidden = hiddenCount(count, items.length);
  const module = laneModule(lane);
  const keys = rowKeys(items.map((item) => item.id));

  return (
    <div className="wb-page">
      <SubPageHeader title={laneHeading(lane)} onBack={onBack} />
      {items.length === 0 ? (
        <EmptyText>{EMPTY_LANE_TEXT}</EmptyText>
      ) : (
        <section className="surface-card">
          <ul className="todo-list">
            {items.map((item, i) => (
              <TodoRow key={keys[i]} item={item} onOpen={(todo) => followTodo(todo, props)} />
            ))}
          </ul>
        </section>
      )}
      {hidden > 0 && module !== null && (
        <button type="button" className="wb-lane-more" onClick={() => openModule(module)}>
          {laneMoreText(hidden)}
        </button>
      )}
    </div>
  );
}
