// The baseline: the same UI build in Chromium's app mode, served from
// loopback, with a stand-in host that only passes on the first-paint report.
import { spawn } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { createServer, type Server } from "node:http";
import { tmpdir } from "node:os";
import path from "node:path";
import { stopProcess } from "../../e2e/support/demoBackend";
import { sleep } from "./figures";
import { allGone, descendantsAndSelf, treeMemory, type Memory } from "./processMemory";

export type LoginRun = { firstPaintMs: number; memory: Memory };

const STAND_IN_HOST = `<script>
window.webkit = { messageHandlers: { varnik: { postMessage(message) {
  if (message.cmd === "report_first_paint") {
    fetch("/first-paint", { method: "POST" });
    return Promise.resolve({});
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

type UiServer = { url: string; firstPaint: () => Promise<number>; close: () => void };

function serveUi(uiDir: string): Promise<UiServer> {
  let reported: (at: number) => void = () => undefined;
  const server: Server = createServer((req, res) => {
    if (req.method === "POST" && req.url === "/first-paint") {
      reported(performance.now());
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
        firstPaint: () => new Promise((done) => (reported = done)),
        close: () => server.close(),
      });
    });
  });
}

export async function chromiumLoginRun(uiDir: string, idleMs: number): Promise<LoginRun> {
  const ui = await serveUi(uiDir);
  const profile = mkdtempSync(path.join(tmpdir(), "varnik-bench-chromium-"));
  const painted = ui.firstPaint();
  const started = performance.now();
  const browser = spawn(
    "chromium",
    [
      `--app=${ui.url}`,
      `--user-data-dir=${profile}`,
      "--window-size=1280,820",
      "--no-first-run",
      "--no-default-browser-check",
      "--disable-background-networking",
      "--disable-component-update",
      "--password-store=basic",
      ...(process.getuid?.() === 0 ? ["--no-sandbox"] : []),
    ],
    { stdio: "ignore" },
  );
  try {
    const firstPaintMs = (await Promise.race([painted, sleep(30_000).then(() => NaN)])) - started;
    if (Number.isNaN(firstPaintMs)) throw new Error("Chromium never reported the first paint");
    await sleep(idleMs);
    return { firstPaintMs, memory: treeMemory(browser.pid ?? 0) };
  } finally {
    const tree = descendantsAndSelf(browser.pid ?? 0);
    await stopProcess(browser);
    await allGone(tree);
    ui.close();
    rmSync(profile, { recursive: true, force: true });
  }
}
