// The loopback update channel the development build asks for new versions,
// serving whatever a scenario puts in its folder, and the newer signed build
// that scripts/update-offer.sh prepared.
import { spawn, type ChildProcess } from "node:child_process";
import { copyFileSync, createWriteStream, existsSync, mkdirSync, writeFileSync } from "node:fs";
import { createServer, type Socket } from "node:net";
import path from "node:path";
import { stopProcess } from "./demoBackend";
import { BACKEND_BINARY, DEV_DIR, LOGS_DIR, ROOT } from "./paths";

// The update origin baked into the development build.
const UPDATE_PORT = 18444;
const CHANNEL_BINARY = path.join(path.dirname(BACKEND_BINARY), "varnik-update-channel");
const OFFER_DIR = path.join(ROOT, "build/update-offer/offer");

export const OFFERED_PROGRAM = path.join(OFFER_DIR, "varnik-desktop.exe");
const OFFERED_VERSION_FILE = path.join(OFFER_DIR, "desktop-version.txt");

export type UpdateChannel = { stop(): Promise<void> };

/** What the channel's folder offers, changed while it runs. */
export const offer = {
  /** A version file naming the running version: nothing to install. */
  sameVersion(folder: string): void {
    writeFileSync(path.join(folder, "desktop-version.txt"), "7\n0.1.6\n0\n");
  },
  /** The signed version file of the newer build, without its program yet. */
  newerVersionFile(folder: string): void {
    if (!existsSync(OFFERED_VERSION_FILE)) {
      throw new Error(`no update offer in ${OFFER_DIR}: run scripts/update-offer.sh`);
    }
    copyFileSync(OFFERED_VERSION_FILE, path.join(folder, "desktop-version.txt"));
  },
  newerProgram(folder: string): void {
    copyFileSync(OFFERED_PROGRAM, path.join(folder, "varnik-desktop.exe"));
  },
};

/** Starts the channel on the build's update port; `paceMs` slows the program
 * down enough to watch its progress. */
export async function startUpdateChannel(
  logName: string,
  folder: string,
  paceMs = 0,
): Promise<UpdateChannel> {
  mkdirSync(LOGS_DIR, { recursive: true });
  const child = spawn(
    CHANNEL_BINARY,
    [
      "--listen",
      `127.0.0.1:${UPDATE_PORT}`,
      "--cert",
      path.join(DEV_DIR, "tls/cert.pem"),
      "--key",
      path.join(DEV_DIR, "tls/key.pem"),
      "--folder",
      folder,
      "--pace-ms",
      String(paceMs),
    ],
    { stdio: ["ignore", "pipe", "pipe"] },
  );
  child.stderr?.pipe(createWriteStream(path.join(LOGS_DIR, `${logName}-update-channel.log`)));
  await listening(child);
  return { stop: () => stopProcess(child) };
}

function listening(child: ChildProcess): Promise<void> {
  return new Promise((resolve, reject) => {
    child.stdout?.on("data", (chunk: Buffer) => {
      if (chunk.toString().includes("https://")) resolve();
    });
    child.once("exit", (code) => reject(new Error(`update channel exited with ${code}`)));
  });
}

export type StalledChannel = {
  /** Resolves once the app's check has connected and is waiting. */
  connected: Promise<void>;
  /** Drops the held connections and refuses new ones: the waiting check fails. */
  stop(): Promise<void>;
};

/** Takes connections on the update port and never answers, so a check stays
 * under way until the channel stops. */
export async function startStalledChannel(): Promise<StalledChannel> {
  const held = new Set<Socket>();
  let firstConnection!: () => void;
  const connected = new Promise<void>((resolve) => (firstConnection = resolve));
  const server = createServer((socket) => {
    held.add(socket);
    socket.once("close", () => held.delete(socket));
    firstConnection();
  });
  await new Promise<void>((resolve) => server.listen(UPDATE_PORT, "127.0.0.1", resolve));
  return {
    connected,
    stop: () =>
      new Promise((resolve) => {
        server.close(() => resolve());
        held.forEach((socket) => socket.destroy());
      }),
  };
}
