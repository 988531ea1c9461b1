// Loads the recommendations of one order; an answer for an order left behind is dropped.
import { useEffect, useState } from "react";
import { apiRequest } from "../../core/api";
import { errorMessage } from "../../core/apiError";
import { useLatestLoad } from "../../core/screen/hooks";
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
  const { start } = useLatestLoad(true);

  useEffect(() => {
    setState(LOADING);
    void start(() => apiRequest("GET", `/orders/${orderId}/driver-recommendations`), {
      done: (answer) => {
        const drivers = readDriverRecommendations(answer);
        setState({ drivers, loaded: true, error: "", shown: seedShownNumbers(drivers) });
      },
      failed: (failure) =>
        setState({ ...LOADING, loaded: true, error: errorMessage(failure, "推荐加载失败") }),
    });
  }, [orderId, start]);

  return [state, setState] as const;
}
