// The to-do list of GET "/me/todos", with each lane's count raised to the items received.
import { asNumber, asObject } from "../../core/values";
import { readTodoItems, todoLane, type TodoItem, type TodoLane } from "./todoItem";

export type TodoList = {
  items: TodoItem[];
  leadBadge: number;
  contactBadge: number;
  leadCount: number;
  contactCount: number;
  otherCount: number;
};

export function itemsInLane(items: readonly TodoItem[], lane: TodoLane): TodoItem[] {
  return items.filter((item) => todoLane(item) === lane);
}

export function readTodoList(answer: unknown): TodoList {
  const x = asObject(answer);
  const items = readTodoItems(x?.items);
  const atLeastItems = (count: unknown, lane: TodoLane) =>
    Math.max(asNumber(count), itemsInLane(items, lane).length);
  return {
    items,
    leadBadge: asNumber(x?.leadBadge),
    contactBadge: asNumber(x?.contactBadge),
    leadCount: atLeastItems(x?.leadCount, "lead"),
    contactCount: atLeastItems(x?.contactCount, "contact"),
    otherCount: atLeastItems(x?.otherCount, "other"),
  };
}
