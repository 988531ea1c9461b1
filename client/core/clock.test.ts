import { now, setClockForTests } from "./clock";

it("follows the pinned clock and returns to the real one", () => {
  setClockForTests(() => 42);
  expect(now()).toBe(42);
  setClockForTests(null);
  const real = now();
  expect(Math.abs(real - Date.now())).toBeLessThan(1000);
});
