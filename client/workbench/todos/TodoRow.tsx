import { todoDetailLine, todoTag } from "./todoBoard";
import type { TodoItem } from "./todoItem";

export function TodoRow({ item, onOpen }: { item: TodoItem; onOpen: (item: TodoItem) => void }) {
  const tag = todoTag(item);
  const detail = todoDetailLine(item);
  return (
    <li>
      <button type="button" className="todo-row" onClick={() => onOpen(item)}>
        <span className="todo-row-top">
          <span className="todo-title">{item.title}</span>
          <span className={tag.warn ? "todo-tag warn" : "todo-tag"}>{tag.text}</span>
        </span>
        {detail !== "" && <span className="todo-detail">{detail}</span>}
      </button>
    </li>
  );
}
