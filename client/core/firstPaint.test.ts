import { markStartUp, reportFirstPaint } from "./firstPaint";
import { callsOf, fakeHost } from "./testing/fakeHost";

vi.mock("./host");

it("reports once per run with the start-up marks and swallows the refusal outside automation", async () => {
  fakeHost();
  markStartUp("first_render");
  reportFirstPaint();
  reportFirstPaint();
  await Promise.resolve();
  const calls = callsOf("report_first_paint") as {
    marks: Record<string, number>;
    timeOrigin: number;
  }[];
  expect(calls).toHaveLength(1);
  expect(calls[0].marks.first_render).toBeLessThanOrEqual(performance.now());
  expect(calls[0].timeOrigin).toBe(performance.timeOrigin);
});
