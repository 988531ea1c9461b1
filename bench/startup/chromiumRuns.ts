// The baseline: the same UI build in Chromium's app mode, served from
// loopback, with a stand-in host that only passes on the first-paint report,
// which the server writes as a milestone on the watcher's clock.
import { spawnSync } from "node:child_process";
import { appendFileSync, readFileSync } from "node:fs";
import { createServer, type Server } from "node:http";
import path from "node:path";

const STAND_IN_HOST = `<script>
window.webkit = { messageHandlers: { varnik: { postMessage(message) {
  if (message.cmd === "report_first_paint") {
    fetch("/first-paint", { method: "POST" });
    return Promise.resolve("{}");
  }
  return Promise.reject("0:未连接到桌面程序");
} } } };
</script>`;

const TYPES: Record<string, string> = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript",
  ".css": "text/css",
  ".png": "image/png",
};

export type UiServer = {
  url: string;
  /** Where the next first-paint report is written. */
  reportTo: (milestoneFile: string) => void;
  close: () => void;
};

const monotonicMs = () => Number(process.hrtime.bigint()) / 1e6;

export function serveUi(uiDir: string): Promise<UiServer> {
  let milestoneFile = "";
  const server: Server = createServer((req, res) => {
    if (req.method === "POST" && req.url === "/first-paint") {
      if (milestoneFile) appendFileSync(milestoneFile, `first_paint_reported ${monotonicMs()}\n`);
      res.end();
      return;
    }
    const name = req.url === "/" || !req.url ? "/index.html" : req.url.split("?")[0];
    const file = path.join(uiDir, path.posix.normalize(name));
    try {
      if (!file.startsWith(uiDir + path.sep)) throw new Error("outside the UI build");
      let body: Buffer | string = readFileSync(file);
      if (name === "/index.html")
        body = body.toString().replace("<head>", `<head>${STAND_IN_HOST}`);
      res.writeHead(200, {
        "content-type": TYPES[path.extname(file)] ?? "application/octet-stream",
      });
      res.end(body);
    } catch {
      res.writeHead(404).end();
    }
  });
  return new Promise((resolve) => {
    server.listen(0, "127.0.0.1", () => {
      const address = server.address();
      const port = typeof address === "object" && address ? address.port : 0;
      resolve({
        url: `http://127.0.0.1:${port}/index.html`,
        reportTo: (file) => (milestoneFile = file),
        close: () => server.close(),
      });
    });
  });
}

/** Chromium showing `url` as an app window, with its own fresh profile in `profile`. */
export function chromiumCommand(url: string, profile: string): string[] {
  return [
    "chromium",
    `--app=${url}`,
    `--user-data-dir=${profile}`,
    "--window-size=1280,820",
    "--no-first-run",
    "--no-default-browser-check",
    "--disable-background-networking",
    "--disable-component-update",
    "--password-store=basic",
    "--log-level=3",
    ...(process.getuid?.() === 0 ? ["--no-sandbox"] : []),
  ];
}

export function chromiumInstalled(): boolean {
  return spawnSync("chromium", ["--version"], { stdio: "ignore" }).status === 0;
}
