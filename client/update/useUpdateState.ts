import { useSyncExternalStore } from "react";
import { updateStore, type UpdateState } from "./updateState";

/** The shared update status, re-read on every change. */
export function useUpdateState(): UpdateState {
  return useSyncExternalStore(updateStore.subscribe, updateStore.getState);
}
