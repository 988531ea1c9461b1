// The contact number the detail shows, revealed through the dial token when hidden.
import { useEffect, useRef, useState } from "react";
import { apiRequest } from "../../core/api";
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
  const { id, phoneVisible, contactPhone, contactDialToken, contactName, shipperName, staffNote } =
    order;

  useEffect(() => {
    let current = true;
    const fields = { id, phoneVisible, contactPhone, contactDialToken, contactName, shipperName };
    const plan = contactNumberPlan(fields);
    setShown(plan.kind === "show" ? plan.number : "");
    if (plan.kind === "reveal") {
      apiRequest("POST", "/calls/reveal", { body: plan.request }).then(
        (answer) => {
          if (current) setShown(revealedNumber(answer) ?? "");
        },
        (failure: unknown) => {
          if (!current) return;
          const { shown: fallback, notice } = contactRevealFailure(fields, failure);
          setShown(fallback);
          noticeRef.current(notice, "bad");
        },
      );
    }
    // An answer for an order no longer shown is dropped.
    return () => {
      current = false;
    };
    // A changed staff note also works the number out again.
  }, [id, phoneVisible, contactPhone, contactDialToken, contactName, shipperName, staffNote]);

  return shown;
}
