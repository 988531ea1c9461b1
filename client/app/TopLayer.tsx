import type { ReactNode } from "react";
import { UpdatePrompt } from "../update/UpdatePrompt";

/** The layer above the lock overlay; it holds the update prompt alone. */
export function TopLayer({ children }: { children?: ReactNode }) {
  return (
    <div className="top-layer">
      <UpdatePrompt />
      {children}
    </div>
  );
}
