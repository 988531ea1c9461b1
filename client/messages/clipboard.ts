import { ApiError } from "../core/apiError";

/** Puts text on the system clipboard; a refusal becomes a failure without a message. */
export async function copyToClipboard(text: string): Promise<void> {
  try {
    await navigator.clipboard.writeText(text);
  } catch {
    throw new ApiError(0, "");
  }
}
