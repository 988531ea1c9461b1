// The orders page's buttons when answers come late or twice: each row presses a button, holds its
// call, moves on (or presses again) and checks what lands.
import { fireEvent, screen, waitFor } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import { apiCalls } from "../../core/testing/fakeHost";
import type { HeldAnswers } from "../../core/testing/heldAnswers";

export type LateAnswerRow = {
  /** Opens what the row acts on, on a freshly rendered page. */
  open: () => Promise<void>;
  call: string;
  press: () => void;
  busyLabel: string;
  /** Moves to another record of the page, when the screen can be left while its call runs. */
  moveOn?: () => Promise<void>;
  /** The texts a success and a failure would show; "" when a success shows none. */
  doneText: string;
  failText: string;
  /** What the page re-reads after a success, whatever it shows by then. */
  reread: string[];
};

export const heading = () => screen.queryByRole("heading", { level: 2 })?.textContent ?? "";

export async function openOrder(origin: string) {
  fireEvent.click(await screen.findByText(`${origin} → 杭州`, { selector: "*:not(h2)" }));
  await waitFor(() => expect(heading()).toBe(`${origin} → 杭州`));
}

/** Presses the button by its label, or by its busy label once it runs. */
export const pressEither = (label: string, busyLabel: string) =>
  fireEvent.click(
    screen.queryByRole("button", { name: label }) ??
      screen.getByRole("button", { name: busyLabel }),
  );

/** `start` renders the page for the row, opens what it acts on and returns the held host. */
export function describeLateAnswers(
  rows: [string, LateAnswerRow][],
  start: (row: LateAnswerRow) => Promise<HeldAnswers>,
) {
  describe.each(rows)("%s with late answers", (_name, row) => {
    it("sends once for two presses, with the pressed button disabled and relabelled", async () => {
      const host = await start(row);
      host.hold(row.call);
      row.press();
      const busy = await screen.findByRole("button", { name: row.busyLabel });
      expect(busy).toBeDisabled();
      row.press();
      await host.release(row.call);
      await waitFor(() => expect(screen.queryByRole("button", { name: row.busyLabel })).toBeNull());
      expect(apiCalls().filter((c) => c === row.call)).toHaveLength(1);
    });

    const { moveOn } = row;
    if (!moveOn) return;
    it.each([
      ["success", true],
      ["failure", false],
    ])("a %s after moving on lands nowhere; only the re-read runs", async (_case, succeeds) => {
      const host = await start(row);
      host.hold(row.call);
      row.press();
      await waitFor(() => expect(host.held()).toContain(row.call));
      await moveOn();
      const shown = heading();
      const before = apiCalls().length;
      if (succeeds) await host.release(row.call);
      else await host.fail(row.call, { text: `409:${row.failText}` });
      // The driver panel of the order now shown loads its own list, late on a busy machine.
      const sentSince = () =>
        apiCalls()
          .slice(before)
          .filter((call) => !call.endsWith("/driver-recommendations"));
      await waitFor(() => expect(sentSince()).toEqual(succeeds ? row.reread : []));
      expect(heading()).toBe(shown);
      if (row.doneText) expect(screen.queryByText(row.doneText)).not.toBeInTheDocument();
      expect(screen.queryByText(row.failText)).not.toBeInTheDocument();
    });
  });
}
