// Image upload through the host, which signs and sends the file itself.
import { ApiError } from "./apiError";
import { callHost } from "./host";
import { loadSession } from "./session";

function readBase64(file: Blob): Promise<string> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => {
      const url = typeof reader.result === "string" ? reader.result : "";
      const comma = url.indexOf(",");
      resolve(comma < 0 ? url : url.slice(comma + 1));
    };
    reader.onerror = () => reject(reader.error);
    reader.readAsDataURL(file);
  });
}

/**
 * Uploads one image for the given purpose and yields the host's result ({ key, fileName, … }).
 * A failure of the host's upload reaches the caller as the host's own text.
 */
export async function uploadImage(
  file: Blob & { name?: string },
  purpose: string,
): Promise<unknown> {
  const session = await loadSession();
  if (!session) throw new ApiError(401, "登录已失效，请重新登录");
  let dataB64: string;
  try {
    dataB64 = await readBase64(file);
  } catch {
    throw new ApiError(0, "图片无法读取");
  }
  return callHost("upload_image", {
    token: session.token,
    purpose,
    fileName: file.name || "image.jpg",
    contentType: file.type || "image/jpeg",
    dataB64,
  });
}
