// A driver's real number: his own digits, or the backend's reveal of his dial token.
import { apiRequest } from "../../core/api";
import { asObject, asText } from "../../core/values";
import { driverRevealPlan, revealedDigits } from "./driverReveal";
import type { DriverRecommendation } from "./driverRecords";

/** Resolves to the digits; fails with an ApiError, or an Error with the rule's text. */
export async function revealDriverNumber(
  driver: Pick<DriverRecommendation, "dialToken" | "phone">,
  orderId: number,
  displayName: string,
): Promise<string> {
  const plan = driverRevealPlan(driver, orderId, displayName);
  if (plan.kind === "fail") throw new Error(plan.error);
  if (plan.kind === "digits") return plan.digits;
  const answer = await apiRequest("POST", "/calls/reveal", { body: plan.request });
  const revealed = revealedDigits(asText(asObject(answer)?.phone));
  if ("error" in revealed) throw new Error(revealed.error);
  return revealed.digits;
}
