// State that belongs to one signed-in session: made on first use after sign-in, dropped when the
// session ends, so nothing of one employee's session reaches the next sign-in.

const resets = new Set<() => void>();

/** A holder of session state; reading it after the session ended makes it afresh. */
export function sessionState<T>(make: () => T): () => T {
  let held: { value: T } | null = null;
  resets.add(() => {
    held = null;
  });
  return () => {
    held ??= { value: make() };
    return held.value;
  };
}

/** Drops every session state; the root calls it whenever a session ends. */
export function endSessionState(): void {
  for (const reset of resets) reset();
}
