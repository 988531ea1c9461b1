#pragma once

#include <openssl/evp.h>

#include <optional>
#include <string_view>

#include "core/update_signature.h"

namespace varnik {

// Signs `message` with an ECDSA P-256 private key: SHA-256, then r and s as
// the version file carries them.
std::optional<UpdateSignature> sign_p256_sha256(EVP_PKEY* key, std::string_view message);

}  // namespace varnik
