import { useState } from "react";
import { EmptyText } from "../../core/ui/EmptyText";
import { rowKeys } from "../rowKeys";
import { boardLane, boardLanes, EMPTY_LANE_TEXT, laneCount, laneTabLabel } from "./todoBoard";
import type { TodoItem, TodoLane } from "./todoItem";
import { itemsInLane, type TodoList } from "./todoList";
import { TodoRow } from "./TodoRow";

const NO_TODOS: TodoList = {
  items: [],
  leadBadge: 0,
  contactBadge: 0,
  leadCount: 0,
  contactCount: 0,
  otherCount: 0,
};

type TodoBoardProps = {
  isManager: boolean;
  /** Missing while loading or after a failed load: the board then shows empty lanes. */
  list: TodoList | undefined;
  reviewTodos: readonly TodoItem[];
  onOpen: (item: TodoItem) => void;
  onViewAll: (lane: TodoLane) => void;
};

export function TodoBoard({
  isManager,
  list = NO_TODOS,
  reviewTodos,
  onOpen,
  onViewAll,
}: TodoBoardProps) {
  const lanes = boardLanes(isManager);
  const [chosen, setChosen] = useState<TodoLane>("lead");
  const lane = lanes.includes(chosen) ? chosen : lanes[0];
  const items = lane === "review" ? [...reviewTodos] : itemsInLane(list.items, lane);
  const count = laneCount(list, lane, reviewTodos.length);
  const shown = boardLane(items, count);
  const keys = rowKeys(shown.rows.map((item) => item.id));

  return (
    <section className="surface-card">
      <header className="wb-card-head">
        <h3 className="card-title">待办</h3>
      </header>
      <div className="wb-tabs" role="tablist">
        {lanes.map((l) => (
          <button
            key={l}
            type="button"
            role="tab"
            aria-selected={l === lane}
            className={l === lane ? "wb-tab selected" : "wb-tab"}
            onClick={() => setChosen(l)}
          >
            {laneTabLabel(l, laneCount(list, l, reviewTodos.length))}
          </button>
        ))}
      </div>
      {shown.rows.length === 0 ? (
        <EmptyText>{EMPTY_LANE_TEXT}</EmptyText>
      ) : (
        <ul className="todo-list">
          {shown.rows.map((item, i) => (
            <TodoRow key={keys[i]} item={item} onOpen={onOpen} />
          ))}
        </ul>
      )}
      {shown.viewAll !== null && (
        <button type="button" className="link wb-view-all" onClick={() => onViewAll(lane)}>
          {shown.viewAll}
        </button>
      )}
    </section>
  );
}
