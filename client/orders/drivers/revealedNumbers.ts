// Driver numbers revealed during this window's life, shared by every order; never stored on disk.
import { driverKey, type DriverRecommendation } from "./driverRecords";

const revealed = new Map<string, string>();

export function cachedNumber(key: string): string | undefined {
  return revealed.get(key);
}

export function rememberNumber(key: string, digits: string): void {
  revealed.set(key, digits);
}

/** The shown-number map of a freshly loaded list, seeded from earlier reveals. */
export function seedShownNumbers(drivers: readonly DriverRecommendation[]): Map<string, string> {
  const shown = new Map<string, string>();
  for (const driver of drivers) {
    const key = driverKey(driver);
    const number = revealed.get(key);
    if (number !== undefined) shown.set(key, number);
  }
  return shown;
}

export function forgetRevealedNumbersForTests(): void {
  revealed.clear();
}
