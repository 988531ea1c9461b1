// Colleagues offered when moving contacts between employees.
import { asNumber, asObject, asObjectList, asText } from "../core/values";

export type Colleague = { id: number; name: string };

export function readColleagues(answer: unknown): Colleague[] {
  return asObjectList(asObject(answer)?.items).flatMap((item) => {
    const id = asNumber(item.id);
    return id > 0 ? [{ id, name: asText(item.name) || `同事 #${id}` }] : [];
  });
}

/** The transfer offer never includes the contact's current owner. */
export function transferCandidates(
  colleagues: readonly Colleague[],
  ownerEmployeeId: number,
): Colleague[] {
  return colleagues.filter((colleague) => colleague.id !== ownerEmployeeId);
}

export function transferTitle(contactName: string): string {
  return `划转${contactName}`;
}

export function transferNotice(contactName: string, colleagueName: string): string {
  return `已把${contactName}划给${colleagueName}`;
}

export type HandOverLists = { left: readonly Colleague[]; active: readonly Colleague[] };

/**
 * The two colleagues a hand-over would send: each chosen id must still be listed on its side,
 * and the two must differ; otherwise none, and "确认交接" stays disabled.
 */
export function handOverPair(
  lists: HandOverLists | null,
  fromId: number | null,
  toId: number | null,
): { from: Colleague; to: Colleague } | null {
  const from = lists?.left.find((colleague) => colleague.id === fromId);
  const to = lists?.active.find((colleague) => colleague.id === toId);
  return from && to && from.id !== to.id ? { from, to } : null;
}

/** Contacts moved by a hand-over; 0 when the answer does not say. */
export function readMovedCount(answer: unknown): number {
  return asNumber(asObject(answer)?.moved);
}

export function handOverNotice(fromName: string, moved: number, toName: string): string {
  return `已把${fromName}的 ${moved} 名客户划给${toName}`;
}
