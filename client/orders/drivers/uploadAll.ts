// Uploads the dialog's images one after another, telling the view where each one stands.
import { toApiError } from "../../core/apiError";
import { uploadImage } from "../../core/upload";
import { asObject, asText } from "../../core/values";
import type { PlannedUpload, UploadedImage } from "./assignment";

export type UploadState = "waiting" | "uploading" | "done" | "failed";

/** Stops at the first failure, which reaches the caller as an ApiError with the host's text. */
export async function uploadAll(
  plan: readonly PlannedUpload<File>[],
  onState: (index: number, state: UploadState) => void,
): Promise<UploadedImage[]> {
  const uploaded: UploadedImage[] = [];
  for (const [index, item] of plan.entries()) {
    onState(index, "uploading");
    try {
      const key = asText(asObject(await uploadImage(item.file, item.purpose))?.key);
      // An answer without a key is a failure the dialog words itself ("配车失败").
      if (key === "") throw new Error("");
      uploaded.push({ purpose: item.purpose, key });
    } catch (failure) {
      onState(index, "failed");
      throw failure instanceof Error ? failure : toApiError(failure);
    }
    onState(index, "done");
  }
  return uploaded;
}
