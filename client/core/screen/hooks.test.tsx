import { render } from "@testing-library/react";
import { useLayoutEffect } from "react";
import { useScreenScope } from "./hooks";
import type { ScreenScope } from "./screenScope";

describe("screen scope of a component", () => {
  // An answer may arrive after the commit that replaced a record's screen and before React runs
  // the passive effects: by then the replaced screen must already refuse it.
  it("ends in the commit that shows the record's successor", () => {
    const scopes = new Map<string, ScreenScope>();
    const aliveAtCommit: boolean[] = [];
    function RecordScreen({ id }: { id: string }) {
      const scope = useScreenScope();
      scopes.set(id, scope);
      return <p>{id}</p>;
    }
    // Its layout effect runs in the commit, after the replaced screen was removed.
    function Successor({ shown }: { shown: string }) {
      useLayoutEffect(() => {
        if (shown === "B") aliveAtCommit.push(scopes.get("A")!.alive);
      }, [shown]);
      return null;
    }
    const page = (shown: string) => (
      <>
        <RecordScreen key={shown} id={shown} />
        <Successor shown={shown} />
      </>
    );
    const view = render(page("A"));
    expect(scopes.get("A")!.alive).toBe(true);
    view.rerender(page("B"));
    expect(aliveAtCommit).toEqual([false]);
    expect(scopes.get("B")!.alive).toBe(true);
  });
});
