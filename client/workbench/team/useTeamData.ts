import { useCallback, useEffect, useState } from "react";
import { apiRequest } from "../../core/api";
import { errorMessage } from "../../core/apiError";
import { useLatestLoad } from "../../core/screen/hooks";
import { readReviews, type Review } from "../../orders/review";
import { DISPATCH_POOL_QUERY, readDispatchPool, type DispatchDemand } from "./dispatchDemand";
import { readSubordinates, type Subordinate } from "./subordinate";
import { readTeam, type Team } from "./team";

export type TeamData = {
  reviews: Review[];
  demands: DispatchDemand[];
  subordinates: Subordinate[];
  team: Team;
};

const EMPTY: TeamData = {
  reviews: [],
  demands: [],
  subordinates: [],
  team: readTeam(null),
};

async function fetchTeamData(): Promise<TeamData> {
  const [reviews, pool, subordinates, team] = await Promise.all([
    apiRequest("GET", "/reviews/pending"),
    apiRequest("GET", "/employee/dispatch/pool", { query: { ...DISPATCH_POOL_QUERY } }),
    apiRequest("GET", "/employee/subordinates"),
    apiRequest("GET", "/employee/team"),
  ]);
  return {
    reviews: readReviews(reviews),
    demands: readDispatchPool(pool),
    subordinates: readSubordinates(subordinates),
    team: readTeam(team),
  };
}

/** The four loads of the team screen: all replaced together, or none with the error shown. */
export function useTeamData() {
  const [data, setData] = useState(EMPTY);
  const [error, setError] = useState("");
  const { start } = useLatestLoad();

  const reload = useCallback(() => {
    setError("");
    return start(fetchTeamData, {
      done: setData,
      failed: (failure) => setError(errorMessage(failure, "团队数据加载失败")),
    });
  }, [start]);

  useEffect(() => {
    void reload();
  }, [reload]);

  return { data, error, setError, reload };
}
