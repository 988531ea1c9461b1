// The colleague lists of the transfer and hand-over dialogs, loaded afresh on each opening.
import { apiRequest } from "../../core/api";
import { readColleagues, type Colleague } from "../colleague";

export async function activeColleagues(): Promise<Colleague[]> {
  return readColleagues(await apiRequest("GET", "/contacts/assignees"));
}

export async function leftColleagues(): Promise<Colleague[]> {
  return readColleagues(
    await apiRequest("GET", "/contacts/assignees", { query: { inactive: "1" } }),
  );
}
