// The contact number the detail shows, revealed through the dial token when hidden.
import { useEffect, useRef, useState } from "react";
import { apiRequest } from "../../core/api";
import { useLatestLoad } from "../../core/screen/hooks";
import type { BannerTone } from "../../core/ui/Banner";
import { contactNumberPlan, contactRevealFailure, revealedNumber } from "../contactNumber";
import type { Order } from "../orderRecord";

export function useContactNumber(
  order: Order,
  onNotice: (text: string, tone?: BannerTone) => void,
): string {
  const [shown, setShown] = useState("");
  const noticeRef = useRef(onNotice);
  noticeRef.current = onNotice;
  // Only the reveal for the latest fields lands, and none once the detail has gone.
  const { start, drop } = useLatestLoad();
  const { id, phoneVisible, contactPhone, contactDialToken, contactName, shipperName, staffNote } =
    order;

  useEffect(() => {
    const fields = { id, phoneVisible, contactPhone, contactDialToken, contactName, shipperName };
    const plan = contactNumberPlan(fields);
    setShown(plan.kind === "show" ? plan.number : "");
    if (plan.kind !== "reveal") return drop();
    void start(() => apiRequest("POST", "/calls/reveal", { body: plan.request }), {
      done: (answer) => setShown(revealedNumber(answer) ?? ""),
      failed: (failure) => {
        const { shown: fallback, notice } = contactRevealFailure(fields, failure);
        setShown(fallback);
        noticeRef.current(notice, "bad");
      },
    });
    // A changed staff note also works the number out again.
  }, [
    id,
    phoneVisible,
    contactPhone,
    contactDialToken,
    contactName,
    shipperName,
    staffNote,
    start,
    drop,
  ]);

  return shown;
}
