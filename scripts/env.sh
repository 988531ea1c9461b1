# Shared locations of the development build; sourced by the other scripts.
VARNIK_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
VARNIK_BUILD="$VARNIK_ROOT/build/cmake"
VARNIK_DEMO_LISTEN="127.0.0.1:18443"
VARNIK_DEMO_ORIGIN="https://$VARNIK_DEMO_LISTEN"
VARNIK_SANITIZE_BUILD="$VARNIK_ROOT/build/sanitize"
