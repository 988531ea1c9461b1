// The session token is stored only as the host's sealed text.
import { callHost } from "./host";
import { asText } from "./values";

// Remembers the last pair so that reading the stored Session for every request costs no
// host round trip; a different sealed text always goes through the host again.
let lastPair: { sealed: string; plain: string } | null = null;

export async function sealToken(plain: string): Promise<string> {
  if (plain === "") return "";
  if (lastPair?.plain === plain) return lastPair.sealed;
  const sealed = asText(await callHost("protect_secret", { plain }));
  if (sealed === "") throw "0:登录信息无法加密保存";
  lastPair = { sealed, plain };
  return sealed;
}

/** The plain token, or none when the sealed text cannot be opened. */
export async function openToken(sealed: string): Promise<string | undefined> {
  if (lastPair?.sealed === sealed) return lastPair.plain;
  try {
    const plain = asText(await callHost("unprotect_secret", { sealed }));
    if (plain === "") return undefined;
    lastPair = { sealed, plain };
    return plain;
  } catch {
    return undefined;
  }
}
