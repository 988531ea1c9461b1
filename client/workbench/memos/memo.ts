// The user's own short notes (GET "/memos").
import { asNumber, asObject, asObjectList, asText } from "../../core/values";

export type Memo = { id: number; text: string; updatedAt: string };

export function readMemos(answer: unknown): Memo[] {
  return asObjectList(asObject(answer)?.items).flatMap((item) => {
    const id = asNumber(item.id);
    return id > 0 ? [{ id, text: asText(item.text), updatedAt: asText(item.updatedAt) }] : [];
  });
}

/** A new memo is sent trimmed; only blanks send nothing. */
export function newMemoText(typed: string): string | null {
  const text = typed.trim();
  return text === "" ? null : text;
}

/** The first memos on the workbench home. */
export function homeMemos(memos: readonly Memo[]): Memo[] {
  return memos.slice(0, 3);
}
