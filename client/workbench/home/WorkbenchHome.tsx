import { workbenchModules, type WorkbenchModuleId } from "../modules";
import { reviewAsTodo } from "../todos/reviewTodos";
import { TodoBoard } from "../todos/TodoBoard";
import type { TodoItem, TodoLane } from "../todos/todoItem";
import { MemoCard } from "./MemoCard";
import { ModuleGrid } from "./ModuleGrid";
import { useHomeData } from "./useHomeData";
import { WorkDoneCard } from "./WorkDoneCard";

type WorkbenchHomeProps = {
  isManager: boolean;
  onOpenModule: (module: WorkbenchModuleId) => void;
  onOpenTodo: (item: TodoItem) => void;
  onOpenLane: (lane: TodoLane) => void;
};

export function WorkbenchHome({
  isManager,
  onOpenModule,
  onOpenTodo,
  onOpenLane,
}: WorkbenchHomeProps) {
  const { workDone, todos, memos, reviews = [] } = useHomeData(isManager);
  const modules = workbenchModules(isManager, {
    pendingReviews: reviews.length,
    leadBadge: todos?.leadBadge ?? 0,
    contactBadge: todos?.contactBadge ?? 0,
  });

  return (
    <div className="wb-page wb-home">
      <h1 className="page-title">工作台</h1>
      <WorkDoneCard workDone={workDone} />
      <TodoBoard
        isManager={isManager}
        list={todos}
        reviewTodos={reviews.map(reviewAsTodo)}
        onOpen={onOpenTodo}
        onViewAll={onOpenLane}
      />
      <MemoCard memos={memos} onOpen={() => onOpenModule("memo")} />
      <ModuleGrid modules={modules} onOpen={onOpenModule} />
    </div>
  );
}
