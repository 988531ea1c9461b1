// Writing text to the system clipboard; a refusal is a value, never a throw.

export type ClipboardWrite = (text: string) => Promise<boolean>;

export const writeClipboardText: ClipboardWrite = async (text) => {
  try {
    await navigator.clipboard.writeText(text);
    return true;
  } catch {
    return false;
  }
};
