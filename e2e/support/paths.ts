// Where the suite finds the build and leaves its screenshots and logs.
import { fileURLToPath } from "node:url";
import path from "node:path";

export const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const BUILD = process.env.VARNIK_E2E_BUILD ?? path.join(ROOT, "build/cmake");

export const APP_BINARY = path.join(BUILD, "host/platform/linux/varnik-desktop");
export const BACKEND_BINARY = path.join(BUILD, "server/varnik-demo-backend");
export const NOTIFICATION_SERVER_BINARY = path.join(
  BUILD,
  "host/platform/linux/varnik-notification-server",
);
export const SHOTS_DIR = path.join(ROOT, "build/e2e-shots");
export const LOGS_DIR = path.join(ROOT, "build/e2e-logs");
export const DEV_DIR = path.join(ROOT, "dev");

// The origin baked into the development build.
export const BACKEND_LISTEN = "127.0.0.1:18443";
