// The login screen as plain markup inside index.html, so it is on the window
// while the script still loads; the UI's first render replaces it. Runs at
// build time only: nothing here is part of the UI's script.
import { renderToStaticMarkup } from "react-dom/server";
import { CARE_KEY, SESSION_KEY } from "../../core/storageKeys";
import logoUrlWhileBuilding from "./login-logo.png";
import { LoginScreen } from "./LoginScreen";

const ROOT = '<div id="root"></div>';
const SCRIPT_TAG = /<script type="module" crossorigin src="([^"]+)"><\/script>\s*/;
const LOAD_AT_LATEST_MS = 200;

/**
 * Runs as soon as the copy is parsed. A stored session (the shell or the lock
 * comes next) or larger text would show the wrong screen, so the copy goes and
 * the script loads at once; otherwise the copy stays inert, so nothing is typed
 * into it before the UI takes over, and the script loads once the copy has
 * been painted (compiling it holds up painting), or after a short wait where
 * no frame comes, as in a window that starts hidden.
 */
export function bootCopyScript(scriptUrl: string): string {
  const session = JSON.stringify(SESSION_KEY);
  const care = JSON.stringify(CARE_KEY);
  const url = JSON.stringify(scriptUrl);
  return `(function(){var r=document.getElementById("root"),done=false;function load(){if(done)return;done=true;var s=document.createElement("script");s.type="module";s.crossOrigin="";s.src=${url};document.head.appendChild(s)}try{if(localStorage.getItem(${session})===null&&localStorage.getItem(${care})!=="1"){r.firstElementChild.setAttribute("inert","");requestAnimationFrame(function(){setTimeout(load,0)});setTimeout(load,${LOAD_AT_LATEST_MS});return}}catch(e){}r.replaceChildren();load()})()`;
}

/** The page with the login screen drawn into its root; `logoUrl` is the logo's built address. */
export function withBootCopy(html: string, logoUrl: string): string {
  const script = SCRIPT_TAG.exec(html);
  if (!html.includes(ROOT) || !script) throw new Error("index.html lacks its root or its script");
  const markup = renderToStaticMarkup(<LoginScreen onSignedIn={() => undefined} />)
    // The renderer's own loading hint: the page loads the logo anyway.
    .replace(/<link rel="preload"[^>]*>/g, "")
    .replaceAll(logoUrlWhileBuilding, logoUrl);
  return html
    .replace(script[0], "")
    .replace(ROOT, `<div id="root">${markup}</div><script>${bootCopyScript(script[1])}</script>`);
}
