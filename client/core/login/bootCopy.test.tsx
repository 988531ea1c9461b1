import { CARE_KEY, SESSION_KEY } from "../storageKeys";
import { bootCopyScript, withBootCopy } from "./bootCopy";

const PAGE = '<html><head></head><body><div id="root"></div></body></html>';

function startWith(stored: Record<string, string>): HTMLElement {
  localStorage.clear();
  for (const [key, value] of Object.entries(stored)) localStorage.setItem(key, value);
  const page = new DOMParser().parseFromString(withBootCopy(PAGE, "/assets/logo.png"), "text/html");
  document.body.innerHTML = page.getElementById("root")!.outerHTML;
  new Function(bootCopyScript())();
  return document.getElementById("root")!;
}

describe("the login screen drawn into the page", () => {
  it("is the login form with the built logo and nothing of the renderer's own", () => {
    const html = withBootCopy(PAGE, "/assets/logo.png");
    expect(html).toContain("员工登录");
    expect(html).toContain('src="/assets/logo.png"');
    expect(html).not.toContain("<link");
    expect(html.indexOf("</script>")).toBeLessThan(html.indexOf("</body>"));
  });

  it("refuses a page without an empty root", () => {
    expect(() => withBootCopy("<body><main></main></body>", "/logo.png")).toThrow();
  });

  it.each([
    ["nothing stored", {}, true],
    ["a stored session", { [SESSION_KEY]: "{}" }, false],
    ["larger text", { [CARE_KEY]: "1" }, false],
    ["larger text off", { [CARE_KEY]: "0" }, true],
  ])("with %s it stays (inert) or goes", (_name, stored, stays) => {
    const root = startWith(stored);
    if (stays) {
      expect(root.firstElementChild?.className).toBe("login-screen");
      expect(root.firstElementChild?.hasAttribute("inert")).toBe(true);
    } else {
      expect(root.children).toHaveLength(0);
    }
  });

  it("goes when storage cannot be read", () => {
    const read = vi.spyOn(Storage.prototype, "getItem").mockImplementation(() => {
      throw new Error("denied");
    });
    try {
      expect(startWith({}).children).toHaveLength(0);
    } finally {
      read.mockRestore();
    }
  });
});
