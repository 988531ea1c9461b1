import { CARE_KEY, SESSION_KEY } from "../../core/storageKeys";
import { bootCopyScript, withBootCopy } from "./bootCopy";

const SCRIPT = "/assets/app-x.js";
const PAGE = `<html><head><script type="module" crossorigin src="${SCRIPT}"></script>
<link rel="stylesheet" href="/assets/app.css"></head><body><div id="root"></div></body></html>`;

function loadedScripts(): string[] {
  return [...document.head.querySelectorAll("script")].map((s) => s.getAttribute("src") ?? "");
}

function startWith(stored: Record<string, string>): HTMLElement {
  localStorage.clear();
  for (const [key, value] of Object.entries(stored)) localStorage.setItem(key, value);
  const page = new DOMParser().parseFromString(withBootCopy(PAGE, "/assets/logo.png"), "text/html");
  document.head.innerHTML = "";
  document.body.innerHTML = page.getElementById("root")!.outerHTML;
  new Function(bootCopyScript(SCRIPT))();
  return document.getElementById("root")!;
}

describe("the login screen drawn into the page", () => {
  beforeEach(() => {
    vi.useFakeTimers();
  });
  afterEach(() => {
    vi.useRealTimers();
  });

  it("is the login form with the built logo, and the page's script moves into the boot script", () => {
    const html = withBootCopy(PAGE, "/assets/logo.png");
    expect(html).toContain("员工登录");
    expect(html).toContain('src="/assets/logo.png"');
    expect(html).not.toContain('<link rel="preload"');
    expect(html).not.toContain('<script type="module"');
    expect(html).toContain(JSON.stringify(SCRIPT));
    expect(html.indexOf("</script>")).toBeLessThan(html.indexOf("</body>"));
  });

  it.each([
    ["without an empty root", PAGE.replace('<div id="root"></div>', "<main></main>")],
    ["without its script", PAGE.replace(/<script[^>]*><\/script>/, "")],
  ])("refuses a page %s", (_name, page) => {
    expect(() => withBootCopy(page, "/logo.png")).toThrow();
  });

  it.each([
    ["nothing stored", {}, true],
    ["a stored session", { [SESSION_KEY]: "{}" }, false],
    ["larger text", { [CARE_KEY]: "1" }, false],
    ["larger text off", { [CARE_KEY]: "0" }, true],
  ])("with %s the copy stays (inert) or goes", (_name, stored, stays) => {
    const root = startWith(stored);
    if (stays) {
      expect(root.firstElementChild?.className).toBe("login-screen");
      expect(root.firstElementChild?.hasAttribute("inert")).toBe(true);
      expect(loadedScripts()).toEqual([]);
    } else {
      expect(root.children).toHaveLength(0);
      expect(loadedScripts()).toEqual([SCRIPT]);
    }
  });

  it("loads the script once, after the copy's frame or a short wait, whichever comes first", () => {
    vi.useRealTimers();
    vi.useFakeTimers({ toFake: ["setTimeout", "requestAnimationFrame"] });
    startWith({});
    expect(loadedScripts()).toEqual([]);
    vi.advanceTimersByTime(20);
    expect(loadedScripts()).toEqual([SCRIPT]);
    vi.advanceTimersByTime(1000);
    expect(loadedScripts()).toEqual([SCRIPT]);
    const script = document.head.querySelector("script")!;
    expect([script.type, script.crossOrigin]).toEqual(["module", ""]);
  });

  it("loads the script without any frame, as in a window that starts hidden", () => {
    vi.useRealTimers();
    vi.useFakeTimers({ toFake: ["setTimeout"] });
    startWith({});
    expect(loadedScripts()).toEqual([]);
    vi.advanceTimersByTime(200);
    expect(loadedScripts()).toEqual([SCRIPT]);
  });

  it("goes, and loads the script at once, when storage cannot be read", () => {
    const read = vi.spyOn(Storage.prototype, "getItem").mockImplementation(() => {
      throw new Error("denied");
    });
    try {
      expect(startWith({}).children).toHaveLength(0);
      expect(loadedScripts()).toEqual([SCRIPT]);
    } finally {
      read.mockRestore();
    }
  });
});
