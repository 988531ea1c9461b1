import { browserDownload } from "./fileDownload";
import { browserStore, readStoredJson } from "./keyValueStore";
import { browserNotifications } from "./systemNotifications";

afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
  window.localStorage.clear();
});

function stubNotification(
  permission: NotificationPermission,
  answer: NotificationPermission = permission,
) {
  const created: unknown[][] = [];
  const facility = Object.assign(
    function FakeNotification(...args: unknown[]) {
      created.push(args);
    },
    { permission, requestPermission: vi.fn(async () => answer) },
  );
  vi.stubGlobal("Notification", facility);
  return { facility, created };
}

describe("system notifications", () => {
  it.each([
    ["granted", "granted", true, 0],
    ["denied", "denied", false, 0],
    ["default", "granted", true, 1],
    ["default", "denied", false, 1],
  ] as const)(
    "permission %s (answer %s) allows: %s",
    async (permission, answer, allowed, prompts) => {
      const { facility } = stubNotification(permission, answer);
      expect(await browserNotifications.requestPermission()).toBe(allowed);
      expect(facility.requestPermission).toHaveBeenCalledTimes(prompts);
    },
  );

  it("is not allowed, and shows nothing, without a notification facility", async () => {
    vi.stubGlobal("Notification", undefined);
    Reflect.deleteProperty(window, "Notification");
    expect(await browserNotifications.requestPermission()).toBe(false);
    expect(() => browserNotifications.show("t", "b", "k")).not.toThrow();
  });

  it("tags the notification with the reminder key and swallows a refusal", () => {
    const { created } = stubNotification("granted");
    browserNotifications.show("约定发货 · 王", "2024-05-01 10:00", "lead:1:2024-05-01 10:00");
    expect(created).toEqual([
      ["约定发货 · 王", { body: "2024-05-01 10:00", tag: "lead:1:2024-05-01 10:00" }],
    ]);
    vi.stubGlobal(
      "Notification",
      Object.assign(
        function Refusing() {
          throw new TypeError("Illegal constructor");
        },
        { permission: "granted" },
      ),
    );
    expect(() => browserNotifications.show("t", "b", "k")).not.toThrow();
  });
});

describe("local storage", () => {
  it("reads what it wrote, and broken JSON as undefined", () => {
    browserStore.write("qx.desktop.reminders", "[1]");
    expect(readStoredJson(browserStore, "qx.desktop.reminders")).toEqual([1]);
    browserStore.write("qx.desktop.reminders", "{");
    expect(readStoredJson(browserStore, "qx.desktop.reminders")).toBeUndefined();
    expect(readStoredJson(browserStore, "qx.desktop.missing")).toBeUndefined();
  });

  it("survives a storage that refuses", () => {
    vi.spyOn(Storage.prototype, "setItem").mockImplementation(() => {
      throw new DOMException("full", "QuotaExceededError");
    });
    vi.spyOn(Storage.prototype, "getItem").mockImplementation(() => {
      throw new DOMException("off", "SecurityError");
    });
    expect(() => browserStore.write("k", "v")).not.toThrow();
    expect(browserStore.read("k")).toBeNull();
  });
});

describe("file download", () => {
  it("clicks a Blob link named after the file and frees the Blob later", () => {
    vi.useFakeTimers();
    const revokeObjectURL = vi.fn();
    vi.stubGlobal(
      "URL",
      class extends URL {
        static override createObjectURL = () => "blob:app://localhost/1";
        static override revokeObjectURL = revokeObjectURL;
      },
    );
    const clicks: HTMLAnchorElement[] = [];
    vi.spyOn(HTMLAnchorElement.prototype, "click").mockImplementation(function (
      this: HTMLAnchorElement,
    ) {
      clicks.push(this);
    });
    browserDownload("A_B.ics", "text/calendar;charset=utf-8", "BEGIN:VCALENDAR");
    expect(clicks.map((link) => [link.download, link.href])).toEqual([
      ["A_B.ics", "blob:app://localhost/1"],
    ]);
    expect(document.querySelector("a[download]")).toBeNull();
    expect(revokeObjectURL).not.toHaveBeenCalled();
    vi.runAllTimers();
    expect(revokeObjectURL).toHaveBeenCalledWith("blob:app://localhost/1");
    vi.useRealTimers();
  });
});
