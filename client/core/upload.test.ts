import { saveSession } from "./session";
import { callsOf, fakeHost, makeSession } from "./testing/fakeHost";
import { uploadImage } from "./upload";

vi.mock("./host");

beforeEach(() => {
  localStorage.clear();
  fakeHost({ upload_image: () => ({ key: "k/1.jpg", fileName: "1.jpg" }) });
});

afterEach(() => vi.clearAllMocks());

describe("uploadImage", () => {
  it("sends the file's base64 content with its name and type", async () => {
    await saveSession(makeSession({ token: "up-token" }));
    const file = new File(["hello"], "receipt.png", { type: "image/png" });
    await expect(uploadImage(file, "deal_receipt")).resolves.toEqual({
      key: "k/1.jpg",
      fileName: "1.jpg",
    });
    expect(callsOf("upload_image")).toEqual([
      {
        token: "up-token",
        purpose: "deal_receipt",
        fileName: "receipt.png",
        contentType: "image/png",
        dataB64: btoa("hello"),
      },
    ]);
  });

  it("names an anonymous blob image.jpg of type image/jpeg", async () => {
    await saveSession(makeSession());
    await uploadImage(new Blob(["x"]), "avatar");
    expect(callsOf("upload_image")[0]).toMatchObject({
      fileName: "image.jpg",
      contentType: "image/jpeg",
    });
  });

  it("refuses without a Session and calls nothing", async () => {
    await expect(uploadImage(new Blob(["x"]), "avatar")).rejects.toMatchObject({
      status: 401,
      message: "登录已失效，请重新登录",
    });
    expect(callsOf("upload_image")).toEqual([]);
  });

  it("passes the host's failure text on unchanged", async () => {
    fakeHost({
      upload_image: () => {
        throw "502:上传失败";
      },
    });
    await saveSession(makeSession());
    await expect(uploadImage(new Blob(["x"]), "avatar")).rejects.toBe("502:上传失败");
  });
});
