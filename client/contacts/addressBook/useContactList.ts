import { useCallback, useRef, useState } from "react";
import { apiRequest } from "../../core/api";
import { errorMessage } from "../../core/apiError";
import type { Contact } from "../contact";
import { contactListQuery, readContactList, type ListFilter } from "./addressBookList";

/**
 * The listed contacts and the latest load's failure. Only the newest load's answer is kept, so
 * quick switches of kind or scope always end on the last one; a failure keeps the old list.
 */
export function useContactList(isManager: boolean) {
  const [contacts, setContacts] = useState<Contact[]>([]);
  const latest = useRef(0);

  const load = useCallback(
    async (filter: ListFilter): Promise<string> => {
      const serial = ++latest.current;
      try {
        const answer = await apiRequest("GET", "/contacts", {
          query: contactListQuery(filter, isManager),
        });
        if (serial === latest.current) setContacts(readContactList(answer));
        return "";
      } catch (failure) {
        return serial === latest.current ? errorMessage(failure, "通讯录加载失败") : "";
      }
    },
    [isManager],
  );

  return { contacts, load };
}
