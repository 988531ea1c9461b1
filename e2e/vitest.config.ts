import { defineConfig } from "vitest/config";

// One scenario file at a time: they share the demo backend's port, the
// display and the WebDriver, and each starts the real app.
export default defineConfig({
  test: {
    root: ".",
    include: ["e2e/**/*.e2e.ts"],
    environment: "node",
    globals: true,
    fileParallelism: false,
    testTimeout: 120_000,
    hookTimeout: 120_000,
  },
});
