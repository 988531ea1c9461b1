// Offers a text file as a download through a Blob link (the host saves it); a link to the
// app's own scheme would fail, a Blob does not.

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
  setTimeout(() => URL.revokeObjectURL(url), 0);
};
