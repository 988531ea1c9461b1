// Driver numbers revealed during this session, shared by every order; never stored on disk.
import { sessionState } from "../../core/sessionState";
import { driverKey, type DriverRecommendation } from "./driverRecords";

const revealedNumbers = sessionState(() => new Map<string, string>());

export function cachedNumber(key: string): string | undefined {
  return revealedNumbers().get(key);
}

export function rememberNumber(key: string, digits: string): void {
  revealedNumbers().set(key, digits);
}

/** The shown-number map of a freshly loaded list, seeded from earlier reveals. */
export function seedShownNumbers(drivers: readonly DriverRecommendation[]): Map<string, string> {
  const shown = new Map<string, string>();
  for (const driver of drivers) {
    const key = driverKey(driver);
    const number = revealedNumbers().get(key);
    if (number !== undefined) shown.set(key, number);
  }
  return shown;
}

export function forgetRevealedNumbersForTests(): void {
  revealedNumbers().clear();
}
