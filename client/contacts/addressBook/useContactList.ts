import { useCallback, useState } from "react";
import { apiRequest } from "../../core/api";
import { errorMessage } from "../../core/apiError";
import { useLatestLoad } from "../../core/screen/hooks";
import type { Contact } from "../contact";
import { contactListQuery, readContactList, type ListFilter } from "./addressBookList";

/**
 * The listed contacts. Only the newest load's answer or failure lands, so quick switches of kind
 * or scope always end on the last one; a failure keeps the old list.
 */
export function useContactList(isManager: boolean, onError: (text: string) => void) {
  const [contacts, setContacts] = useState<Contact[]>([]);
  const { start } = useLatestLoad();

  const load = useCallback(
    (filter: ListFilter) =>
      start(() => apiRequest("GET", "/contacts", { query: contactListQuery(filter, isManager) }), {
        done: (answer) => setContacts(readContactList(answer)),
        failed: (failure) => onError(errorMessage(failure, "通讯录加载失败")),
      }),
    [start, isManager, onError],
  );

  return { contacts, load };
}
