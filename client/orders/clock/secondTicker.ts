// One shared one-second clock for every countdown on screen; it runs only while watched.
type Listener = () => void;

const TICK_MS = 1000;
const listeners = new Set<Listener>();
let timer: number | undefined;

function onTick(): void {
  for (const listener of listeners) listener();
}

export function subscribeSecond(listener: Listener): () => void {
  listeners.add(listener);
  if (timer === undefined) timer = window.setInterval(onTick, TICK_MS);
  return () => {
    listeners.delete(listener);
    if (listeners.size === 0 && timer !== undefined) {
      window.clearInterval(timer);
      timer = undefined;
    }
  };
}
