import type { ReactNode } from "react";
import "./ui.css";

export type BannerTone = "warn" | "bad" | "ok";

/** One line of text: errors in the bad tone, confirmations in the ok tone. */
export function Banner({ tone = "warn", children }: { tone?: BannerTone; children: ReactNode }) {
  return (
    <div className={`banner banner-${tone}`} role={tone === "bad" ? "alert" : "status"}>
      {children}
    </div>
  );
}
