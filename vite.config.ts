import { defineConfig } from "vitest/config";

// The host serves the login logo under this one fixed name.
const LOGO_FILE = "assets/login-logo-Q_6GUFP3.png";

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
        assetFileNames: (info) => {
          if (info.names.some((name) => name.endsWith(".css"))) return "assets/app-[hash][extname]";
          if (info.names.includes("login-logo.png")) return LOGO_FILE;
          return "assets/[name]-[hash][extname]";
        },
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
