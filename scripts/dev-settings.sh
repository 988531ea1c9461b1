#!/usr/bin/env bash
# Creates the development envelope key and loopback certificate once, in the
# git-ignored dev/ folder; the build and the demo backend read them from there.
set -euo pipefail
cd "$(dirname "$0")/.."
mkdir -p dev/tls
chmod 700 dev
if [[ ! -s dev/envelope.key ]]; then
  (umask 077 && openssl rand -hex 32 > dev/envelope.key)
fi
if [[ ! -s dev/tls/cert.pem || ! -s dev/tls/key.pem ]]; then
  (umask 077 && openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes \
    -days 825 -subj "/CN=VarnikCRM demo backend" \
    -addext "subjectAltName=IP:127.0.0.1,DNS:localhost" \
    -keyout dev/tls/key.pem -out dev/tls/cert.pem 2>/dev/null)
fi
# Development update signing key (ECDSA P-256); the build embeds only its
# public point's X and Y, the last 64 bytes of the public key's DER form. A
# key of an earlier scheme (another length) is replaced.
if [[ ! -s dev/update-signing.pem || $(wc -c < dev/update-public.key 2>/dev/null) != 128 ]]; then
  (umask 077 && openssl genpkey -algorithm EC -pkeyopt ec_paramgen_curve:P-256 \
    -out dev/update-signing.pem 2>/dev/null)
  openssl pkey -in dev/update-signing.pem -pubout -outform DER 2>/dev/null |
    tail -c 64 | od -An -tx1 | tr -d ' \n' > dev/update-public.key
fi
