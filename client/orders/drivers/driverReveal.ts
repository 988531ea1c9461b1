// How a driver's real number is obtained: his own digits, or the backend's reveal by dial token.
import { usablePhoneDigits, type RevealRequest } from "../contactNumber";
import type { DriverRecommendation } from "./driverRecords";

export const NO_DIALLABLE_NUMBER = "没有可联系的号码";

export type DriverRevealPlan =
  | { kind: "digits"; digits: string }
  | { kind: "reveal"; request: RevealRequest }
  | { kind: "fail"; error: string };

export function driverRevealPlan(
  driver: Pick<DriverRecommendation, "dialToken" | "phone">,
  orderId: number,
  displayName: string,
): DriverRevealPlan {
  if (driver.dialToken === "") {
    const digits = usablePhoneDigits(driver.phone);
    return digits ? { kind: "digits", digits } : { kind: "fail", error: NO_DIALLABLE_NUMBER };
  }
  return {
    kind: "reveal",
    request: {
      dialToken: driver.dialToken,
      purpose: "assign",
      party: "driver",
      orderId,
      displayName,
    },
  };
}

/** The revealed digits, or the error when the answer holds too few to dial. */
export function revealedDigits(phone: string): { digits: string } | { error: string } {
  const digits = usablePhoneDigits(phone);
  return digits ? { digits } : { error: NO_DIALLABLE_NUMBER };
}
