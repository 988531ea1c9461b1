// Loads the recommendations of one order; an answer for an order left behind is dropped.
import { useEffect, useRef, useState } from "react";
import { apiRequest } from "../../core/api";
import { errorMessage } from "../../core/apiError";
import { readDriverRecommendations, type DriverRecommendation } from "./driverRecords";
import { seedShownNumbers } from "./revealedNumbers";

export type Recommendations = {
  drivers: DriverRecommendation[];
  loaded: boolean;
  error: string;
  /** Driver key to the number revealed for him. */
  shown: ReadonlyMap<string, string>;
};

const LOADING: Recommendations = { drivers: [], loaded: false, error: "", shown: new Map() };

export function useDriverRecommendations(orderId: number) {
  const [state, setState] = useState<Recommendations>(LOADING);
  const latest = useRef(0);

  useEffect(() => {
    const request = ++latest.current;
    setState(LOADING);
    apiRequest("GET", `/orders/${orderId}/driver-recommendations`).then(
      (answer) => {
        if (request !== latest.current) return;
        const drivers = readDriverRecommendations(answer);
        setState({ drivers, loaded: true, error: "", shown: seedShownNumbers(drivers) });
      },
      (failure: unknown) => {
        if (request !== latest.current) return;
        setState({ ...LOADING, loaded: true, error: errorMessage(failure, "推荐加载失败") });
      },
    );
  }, [orderId]);

  return [state, setState] as const;
}
