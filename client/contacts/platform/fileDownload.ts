// Offers a text file as a download through a Blob link (the host saves it); a link to the
// app's own scheme would fail, a Blob does not.

const BLOB_LIFETIME_MS = 60_000;

export type FileDownload = (fileName: string, mimeType: string, text: string) => void;

export const browserDownload: FileDownload = (fileName, mimeType, text) => {
  const url = URL.createObjectURL(new Blob([text], { type: mimeType }));
  const link = document.createElement("a");
  link.href = url;
  link.download = fileName;
  link.style.display = "none";
  document.body.appendChild(link);
  link.click();
  link.remove();
  // The host fetches the Blob after the click returns; keep it alive well past that.
  setTimeout(() => URL.revokeObjectURL(url), BLOB_LIFETIME_MS);
};
