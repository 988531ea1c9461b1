// Automation mode never falls back to the user's own data folder.
import { mkdtempSync, readdirSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { APP_BINARY } from "./support/paths";
import { runToEnd } from "./support/processes";

let home: string;

beforeAll(() => {
  home = mkdtempSync(path.join(tmpdir(), "varnik-e2e-home-"));
});

afterAll(() => rmSync(home, { recursive: true, force: true }));

describe("automation mode without a usable data folder", () => {
  it.each([
    ["no VARNIK_DATA_DIR", undefined],
    ["an empty VARNIK_DATA_DIR", ""],
    ["a relative VARNIK_DATA_DIR", "varnik-data"],
  ])("refuses to start with %s and writes nothing", async (_case, dataDir) => {
    const env: NodeJS.ProcessEnv = {
      ...process.env,
      VARNIK_AUTOMATION: "1",
      HOME: home,
      XDG_DATA_HOME: path.join(home, "data"),
      XDG_RUNTIME_DIR: path.join(home, "runtime"),
    };
    delete env.VARNIK_DATA_DIR;
    if (dataDir !== undefined) env.VARNIK_DATA_DIR = dataDir;

    const ending = await runToEnd(APP_BINARY, env, 10_000, home);

    expect(ending.signal).toBeNull();
    expect(ending.code).not.toBe(0);
    expect(readdirSync(home)).toEqual([]);
  });
});
