// Thin React hooks over the screen primitives: each lives and ends with its component.
import { useLayoutEffect, useReducer, useState } from "react";
import { useLatest } from "../useLatest";
import { LatestLoad, type LoadHandlers } from "./latestLoad";
import { RecordAction, type ActionHandlers } from "./recordAction";
import { ScreenScope } from "./screenScope";

/**
 * The scope of the calling component: it ends when the component unmounts. It ends in the commit
 * that removes the component (a layout effect), not in the passive effects that run later: an
 * answer arriving between the two would otherwise land on the screen that replaced it.
 */
export function useScreenScope(): ScreenScope {
  const [scope] = useState(() => new ScreenScope());
  useLayoutEffect(() => {
    scope.begin();
    return () => scope.end();
  }, [scope]);
  return scope;
}

export type Load = {
  loading: boolean;
  start: <T>(request: () => Promise<T>, handlers: LoadHandlers<T>) => Promise<void>;
  drop: () => void;
};

/** A load of one purpose for this component; `start` and `drop` keep their identity. */
export function useLatestLoad(startsLoading = false): Load {
  const scope = useScreenScope();
  const [loading, setLoading] = useState(startsLoading);
  const [load] = useState(() => new LatestLoad(scope, setLoading));
  const [calls] = useState(() => ({
    start: load.start.bind(load) as Load["start"],
    drop: load.drop.bind(load),
  }));
  return { loading, ...calls };
}

export type Action = {
  /** True while any action runs for the record shown now. */
  busy: boolean;
  /** Whether the button of this tag was pressed and its call runs for the record shown now. */
  isRunning: (tag: string) => boolean;
  run: <T>(tag: string, send: () => Promise<T>, handlers?: ActionHandlers<T>) => Promise<void>;
};

/** Actions on the record the component shows now, named by `shownKey` (its id, or the view). */
export function useRecordAction<K>(shownKey: K): Action {
  const scope = useScreenScope();
  const keyRef = useLatest(shownKey);
  const [, changed] = useReducer((n: number) => n + 1, 0);
  const [action] = useState(() => new RecordAction<K>(scope, () => keyRef.current, changed));
  const [run] = useState(() => action.run.bind(action) as Action["run"]);
  const tags = action.runningFor(shownKey);
  return { busy: tags.length > 0, isRunning: (tag) => tags.includes(tag), run };
}
