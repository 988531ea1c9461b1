import { reportFirstPaint } from "./firstPaint";
import { callsOf, fakeHost } from "./testing/fakeHost";

vi.mock("./host");

it("reports once per run and swallows the refusal outside automation", async () => {
  fakeHost();
  reportFirstPaint();
  reportFirstPaint();
  await Promise.resolve();
  expect(callsOf("report_first_paint")).toEqual([{}]);
});
