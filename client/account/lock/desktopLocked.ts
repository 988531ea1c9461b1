import { createContext, useContext } from "react";

// True while the lock overlay covers the shell, so popups that must wait can hold back.
const DesktopLockedContext = createContext(false);

export const DesktopLockedProvider = DesktopLockedContext.Provider;

export function useDesktopLocked(): boolean {
  return useContext(DesktopLockedContext);
}
