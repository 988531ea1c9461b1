import { defineConfig } from "vitest/config";

// The host embeds exactly the files of this build: index.html, one script,
// one style sheet and the login logo, so everything is bundled into one chunk.
export default defineConfig({
  root: "client",
  base: "/",
  esbuild: { jsx: "automatic" },
  build: {
    outDir: "../build/ui",
    emptyOutDir: true,
    assetsInlineLimit: 0,
    cssCodeSplit: false,
    modulePreload: false,
    rollupOptions: {
      output: {
        inlineDynamicImports: true,
        entryFileNames: "assets/app-[hash].js",
        assetFileNames: (info) =>
          info.names.some((name) => name.endsWith(".css"))
            ? "assets/app-[hash][extname]"
            : "assets/[name]-[hash][extname]",
      },
    },
  },
  test: {
    root: ".",
    include: ["client/**/*.test.{ts,tsx}"],
    environment: "jsdom",
    globals: true,
    setupFiles: ["client/test-setup.ts"],
  },
});
