// The one failure type of backend calls: an HTTP status (0 without an answer) and display text.
export class ApiError extends Error {
  readonly status: number;

  constructor(status: number, message: string) {
    super(message);
    this.name = "ApiError";
    this.status = status;
  }
}

const STATUS_TEXT = /^(\d+):([\s\S]*)$/;

/** Turns a host failure ("status:message", other text, or anything else) into an ApiError. */
export function toApiError(failure: unknown): ApiError {
  const text = typeof failure === "string" ? failure : "请求失败";
  const match = STATUS_TEXT.exec(text);
  return match ? new ApiError(Number(match[1]), match[2]) : new ApiError(0, text);
}

/** The message a screen shows: the error's own message when it has one, else the screen's text. */
export function errorMessage(error: unknown, fallback: string): string {
  if (error instanceof Error && error.message !== "") return error.message;
  return fallback;
}
