// Looks for a secret's bytes in every file under a folder, in the encodings
// a store could plausibly use for text.
import { readFileSync, readdirSync } from "node:fs";
import path from "node:path";

function filesUnder(folder: string): string[] {
  return readdirSync(folder, { withFileTypes: true, recursive: true })
    .filter((entry) => entry.isFile())
    .map((entry) => path.join(entry.parentPath, entry.name));
}

/** Files under `folder` holding `secret` as UTF-8, UTF-16 or base64 text. */
export function filesHolding(folder: string, secret: string): string[] {
  const needles = [
    Buffer.from(secret, "utf8"),
    Buffer.from(secret, "utf16le"),
    Buffer.from(Buffer.from(secret, "utf8").toString("base64"), "utf8"),
  ];
  return filesUnder(folder).filter((file) => {
    const bytes = readIfStillThere(file);
    return bytes !== null && needles.some((needle) => bytes.includes(needle));
  });
}

// The engine removes its storage's side files (a database's shared-memory
// file) when it closes them, so a file listed a moment ago may have gone.
function readIfStillThere(file: string): Buffer | null {
  try {
    return readFileSync(file);
  } catch (error) {
    if ((error as NodeJS.ErrnoException).code === "ENOENT") return null;
    throw error;
  }
}
