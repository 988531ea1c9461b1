// Drivers as the recommendation and search answers carry them.
import { asNumber, asObject, asObjectList, asOptionalNumber, asText } from "../../core/values";

export type DriverRecommendation = {
  phone: string;
  name: string;
  plate: string;
  dialToken: string;
  vehicleLength: string;
  /** The driver's latest trip, "origin → dest". */
  route: string;
  reasons: string;
  priorDealCount: number;
  feeMin: number | undefined;
  feeMax: number | undefined;
};

export type DriverSearchResult = { phone: string; name: string; plate: string; dialToken: string };

function items(response: unknown): ReturnType<typeof asObjectList> {
  return asObjectList(asObject(response)?.items);
}

function matchReasons(x: unknown): string {
  if (!Array.isArray(x)) return "";
  return x
    .map(asText)
    .filter((reason) => reason !== "")
    .slice(0, 3)
    .join(" · ");
}

export function readDriverRecommendations(response: unknown): DriverRecommendation[] {
  return items(response)
    .filter((json) => asText(json.phone) !== "")
    .map((json) => ({
      phone: asText(json.phone),
      name: asText(json.name),
      plate: asText(json.plate),
      dialToken: asText(json.dialToken),
      vehicleLength: asText(json.vehicleLength),
      route: [asText(json.latestOrigin), asText(json.latestDest)]
        .filter((place) => place !== "")
        .join(" → "),
      reasons: matchReasons(json.matchReasons),
      priorDealCount: asNumber(json.priorDealCount),
      feeMin: asOptionalNumber(json.feeMin),
      feeMax: asOptionalNumber(json.feeMax),
    }));
}

/** Search answers may carry numbers where texts are expected. */
function looseText(x: unknown): string {
  if (typeof x !== "number") return asText(x);
  const n = asOptionalNumber(x);
  return n === undefined ? "" : String(n);
}

export function readDriverSearch(response: unknown): DriverSearchResult[] {
  return items(response)
    .filter((json) => looseText(json.phone) !== "")
    .map((json) => ({
      phone: looseText(json.phone),
      name: looseText(json.name),
      plate: looseText(json.plate),
      dialToken: looseText(json.dialToken),
    }));
}

/** Drivers are told apart by their dial token, or by their phone when they have none. */
export function driverKey(driver: Pick<DriverRecommendation, "dialToken" | "phone">): string {
  return driver.dialToken || driver.phone;
}

export function isRealNumber(phone: string): boolean {
  return !phone.includes("*");
}

/** The revealed number when there is one, else the phone as received. */
export function displayedNumber(
  driver: DriverRecommendation,
  shown: ReadonlyMap<string, string>,
): string {
  return shown.get(driverKey(driver)) ?? driver.phone;
}
