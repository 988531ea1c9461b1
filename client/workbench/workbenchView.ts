// Which view the workbench shows, and where its lead pool and address book start.
import { DEFAULT_LEAD_START, type LeadStart } from "../contacts/leads/leadStart";
import type { WorkbenchModuleId } from "./modules";
import type { TodoLane } from "./todos/todoItem";

export type WorkbenchView = "home" | "lane" | WorkbenchModuleId;

export type WorkbenchState = {
  view: WorkbenchView;
  leadStart: LeadStart;
  contactFocus: number | null;
  lane: TodoLane;
};

export const HOME: WorkbenchState = {
  view: "home",
  leadStart: DEFAULT_LEAD_START,
  contactFocus: null,
  lane: "lead",
};

/** The workbench as it opens: the lead pool when a jump arrives with it, else the home view. */
export function initialWorkbench(leadJump: LeadStart | null): WorkbenchState {
  return leadJump ? showLeadPool(HOME, leadJump) : HOME;
}

/** A module opened from its tile or the lane view starts from its defaults. */
export function showModule(state: WorkbenchState, module: WorkbenchModuleId): WorkbenchState {
  return { ...state, view: module, leadStart: DEFAULT_LEAD_START, contactFocus: null };
}

export function showLeadPool(state: WorkbenchState, start: LeadStart): WorkbenchState {
  return { ...state, view: "leads", leadStart: start };
}

export function showAddressBook(state: WorkbenchState, focus: number | null): WorkbenchState {
  return { ...state, view: "contacts", contactFocus: focus };
}

export function showLane(state: WorkbenchState, lane: TodoLane): WorkbenchState {
  return { ...state, view: "lane", lane };
}

export function showHome(state: WorkbenchState): WorkbenchState {
  return { ...state, view: "home" };
}

/** Remounts the lead pool whenever its starting point changes. */
export function leadStartKey(start: LeadStart): string {
  return [start.channel, start.scope, start.leadId ?? "", start.focusId ?? ""].join("|");
}
