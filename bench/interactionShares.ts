// How one interaction's time splits between the backend, the host and the page, from the
// page's notes of its calls and the host's trace marks, all on the wall clock.

/** A backend call the page made: its path, when it was posted and when its answer came. */
export type PageCall = { path: string; sent: number; arrived?: number };

/** One line of the host's trace: the stage an answer passed and when. */
export type TraceMark = { stage: string; at: number };

export type Shares = { whole: number; backend: number; host: number; page: number };

type Span = [from: number, to: number];

export function readTrace(text: string): TraceMark[] {
  return text
    .split("\n")
    .filter(Boolean)
    .map((line) => {
      const [stage, at] = line.split(" ");
      return { stage, at: Number(at) };
    });
}

function merged(spans: Span[]): Span[] {
  const out: Span[] = [];
  for (const [from, to] of [...spans].sort((a, b) => a[0] - b[0])) {
    const last = out[out.length - 1];
    if (last && from <= last[1]) last[1] = Math.max(last[1], to);
    else out.push([from, to]);
  }
  return out;
}

const length = (spans: Span[]) => spans.reduce((sum, [from, to]) => sum + (to - from), 0);

function overlap(a: Span[], b: Span[]): number {
  let sum = 0;
  for (const [aFrom, aTo] of a) {
    for (const [bFrom, bTo] of b) sum += Math.max(0, Math.min(aTo, bTo) - Math.max(aFrom, bFrom));
  }
  return sum;
}

/**
 * When at least one call was at the backend: from a host_called mark to the received mark that
 * leaves none open. The marks carry no call's identity, but the count of open calls at any
 * moment does not depend on which answer belongs to which call.
 */
function atBackend(marks: TraceMark[]): Span[] {
  const spans: Span[] = [];
  let open = 0;
  let from = 0;
  for (const { stage, at } of [...marks].sort((a, b) => a.at - b.at)) {
    if (stage === "host_called") {
      if (open === 0) from = at;
      open += 1;
    } else if (stage === "received" && open > 0) {
      open -= 1;
      if (open === 0) spans.push([from, at]);
    }
  }
  // A call that failed never receives; it counts as at the backend until the result showed.
  if (open > 0) spans.push([from, Infinity]);
  return spans;
}

/**
 * From the input to the painted frame: the page waited on its calls while at least one call
 * whose answer the result needed (sent after the input, back before the result showed) was out.
 * Of that wait, the backend's share is the time some call was between the host's request and
 * its last byte (backend work and loopback transfer); the rest is the host's and the engine's
 * (bridge, open and check, hand-over). The page's share is everything else.
 */
export function splitShares(
  input: number,
  shown: number,
  painted: number,
  calls: PageCall[],
  marks: TraceMark[],
): Shares {
  const waited = merged(
    calls
      .filter((call) => call.sent >= input && call.arrived !== undefined && call.arrived <= shown)
      .map((call): Span => [call.sent, call.arrived!]),
  );
  const backend = overlap(
    waited,
    atBackend(marks.filter((mark) => mark.at >= input && mark.at <= shown)),
  );
  const host = length(waited) - backend;
  const whole = painted - input;
  return { whole, backend, host, page: whole - backend - host };
}
