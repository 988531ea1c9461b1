# Shared locations of the development build; sourced by the other scripts.
VARNIK_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
VARNIK_BUILD="$VARNIK_ROOT/build/cmake"
VARNIK_DEMO_LISTEN="127.0.0.1:18443"
VARNIK_DEMO_ORIGIN="https://$VARNIK_DEMO_LISTEN"
# The loopback update channel the development build asks for new versions.
VARNIK_UPDATE_LISTEN="127.0.0.1:18444"
VARNIK_UPDATE_CHANNEL="https://$VARNIK_UPDATE_LISTEN"
# A newer signed build of the same sources, offered by that channel.
VARNIK_OFFER_BUILD="$VARNIK_ROOT/build/update-offer"
VARNIK_SANITIZE_BUILD="$VARNIK_ROOT/build/sanitize"
# The development build and the newer offered one share compiled objects
# through the compiler cache, so the second costs little more than a link.
VARNIK_CACHE_ARGS=()
if command -v ccache >/dev/null; then
  VARNIK_CACHE_ARGS=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$VARNIK_ROOT}" CCACHE_NOHASHDIR=1
fi
# The development build's settings: the loopback demo backend, its keys and
# certificate, and the loopback update channel. Shared by every build of it.
VARNIK_DEV_SETTINGS_ARGS=(
  -DVARNIK_BACKEND_ORIGIN="$VARNIK_DEMO_ORIGIN"
  -DVARNIK_ENVELOPE_KEY_FILE="$VARNIK_ROOT/dev/envelope.key"
  -DVARNIK_EXTRA_CA_FILE="$VARNIK_ROOT/dev/tls/cert.pem"
  -DVARNIK_UPDATE_ORIGIN="$VARNIK_UPDATE_CHANNEL"
  -DVARNIK_UPDATE_PUBLIC_KEY_FILE="$VARNIK_ROOT/dev/update-public.key"
)
VARNIK_WINDOWS_BUILD="$VARNIK_ROOT/build/windows"
