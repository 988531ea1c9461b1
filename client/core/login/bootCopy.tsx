// The login screen as plain markup inside index.html, so it is on the window
// while the script still loads; the UI's first render replaces it. Runs at
// build time only: nothing here is part of the UI's script.
import { renderToStaticMarkup } from "react-dom/server";
import { CARE_KEY, SESSION_KEY } from "../storageKeys";
import logoUrlWhileBuilding from "./login-logo.png";
import { LoginScreen } from "./LoginScreen";

const ROOT = '<div id="root"></div>';

/**
 * Runs as soon as the copy is parsed. A stored session (the shell or the lock
 * comes next) or larger text would show the wrong screen, so the copy goes;
 * otherwise it stays inert, so nothing is typed into it before the UI takes over.
 */
export function bootCopyScript(): string {
  const session = JSON.stringify(SESSION_KEY);
  const care = JSON.stringify(CARE_KEY);
  return `(function(){var r=document.getElementById("root");try{if(localStorage.getItem(${session})===null&&localStorage.getItem(${care})!=="1"){r.firstElementChild.setAttribute("inert","");return}}catch(e){}r.replaceChildren()})()`;
}

/** The page with the login screen drawn into its root; `logoUrl` is the logo's built address. */
export function withBootCopy(html: string, logoUrl: string): string {
  if (!html.includes(ROOT)) throw new Error("index.html has no empty root to draw into");
  const markup = renderToStaticMarkup(<LoginScreen onSignedIn={() => undefined} />)
    // The renderer's own loading hint: the page loads the logo anyway.
    .replace(/<link rel="preload"[^>]*>/g, "")
    .replaceAll(logoUrlWhileBuilding, logoUrl);
  return html.replace(ROOT, `<div id="root">${markup}</div><script>${bootCopyScript()}</script>`);
}
