// Start-up figure for benchmarks: only the host in automation mode answers it.
import { callHost } from "./host";

let reported = false;

export function reportFirstPaint(): void {
  if (reported) return;
  reported = true;
  callHost("report_first_paint", {}).catch(() => undefined);
}
