import { createServer, type Plugin } from "vite";
import { defineConfig } from "vitest/config";

// The host serves the login logo under this one fixed name.
const LOGO_FILE = "assets/login-logo-Q_6GUFP3.png";

// Draws the login screen into index.html, so it shows before the script has loaded.
function loginBootCopy(): Plugin {
  return {
    name: "login-boot-copy",
    apply: "build",
    transformIndexHtml: {
      order: "post",
      async handler(html) {
        const server = await createServer({
          root: "client",
          configFile: false,
          logLevel: "silent",
          appType: "custom",
          server: { middlewareMode: true, hmr: false, ws: false },
          esbuild: { jsx: "automatic" },
        });
        try {
          const { withBootCopy } = await server.ssrLoadModule("/account/login/bootCopy.tsx");
          return withBootCopy(html, `/${LOGO_FILE}`) as string;
        } finally {
          await server.close();
        }
      },
    },
  };
}

// The host embeds exactly the files of this build: index.html, one script,
// one style sheet and the login logo, so everything is bundled into one chunk.
export default defineConfig({
  root: "client",
  base: "/",
  esbuild: { jsx: "automatic" },
  plugins: [loginBootCopy()],
  build: {
    outDir: "../build/ui",
    emptyOutDir: true,
    assetsInlineLimit: 0,
    cssCodeSplit: false,
    modulePreload: false,
    rollupOptions: {
      output: {
        inlineDynamicImports: true,
        // Where the script starts running, for the start-up figures.
        banner: 'performance.mark("varnik:script_started");',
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
    // Above the waits' own limit, so a screen that never shows fails with what it showed instead.
    testTimeout: 15_000,
  },
});
