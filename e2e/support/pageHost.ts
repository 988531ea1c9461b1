// Calls into the app's own host bridge from the page, to learn what the app
// itself knows (its plain token, the backend's answers) and compare.
import type { WebDriver } from "selenium-webdriver";

const SESSION_KEY = "qx.desktop.session";

export async function hostCall(driver: WebDriver, cmd: string, args: object): Promise<unknown> {
  const outcome = (await driver.executeAsyncScript(
    `const done = arguments[arguments.length - 1];
     window.webkit.messageHandlers.varnik
       .postMessage({ cmd: arguments[0], args: arguments[1] })
       .then((text) => done({ value: JSON.parse(text) }), (error) => done({ error: String(error) }));`,
    cmd,
    args,
  )) as { value?: unknown; error?: string };
  if (outcome.error !== undefined) throw new Error(`${cmd}: ${outcome.error}`);
  return outcome.value;
}

/** The token as the stored Session holds it: the host's sealed text. */
export async function sealedToken(driver: WebDriver): Promise<string> {
  const stored = (await driver.executeScript(
    `return localStorage.getItem(arguments[0]);`,
    SESSION_KEY,
  )) as string | null;
  if (!stored) throw new Error("no stored session");
  return (JSON.parse(stored) as { token?: string }).token ?? "";
}

/** The signed-in token in the clear, opened by the host. */
export async function plainToken(driver: WebDriver): Promise<string> {
  const sealed = await sealedToken(driver);
  const plain = await hostCall(driver, "unprotect_secret", { sealed });
  if (typeof plain !== "string" || plain === "") throw new Error("token did not open");
  return plain;
}

/** GET on the backend with the signed-in token, through the app's proxy. */
export async function backendGet(driver: WebDriver, apiPath: string): Promise<unknown> {
  const token = await plainToken(driver);
  return hostCall(driver, "api_call", {
    method: "GET",
    path: apiPath,
    query: {},
    body: null,
    token,
  });
}
