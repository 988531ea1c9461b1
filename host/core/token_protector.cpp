/*
 * Turns a session token into storable text and back. The text is the key's tag, the format mark
 * and the sealed secret; unprotect reads the tag to ask the key source for the matching key.
 * Failures come back as fixed error texts, without the cause.
 */
#include "core/token_protector.h"

namespace varnik {
namespace {

// "<tag>1." followed by the sealed secret.
constexpr std::string_view kFormatMark = "1.";

}  // namespace

wire::Result<std::string> TokenProtector::protect(std::string_view plain) {
    using R = wire::Result<std::string>;
    const auto key = keys_.current_key();
    if (!key) {
        return R::failure(std::string(kProtectError));
    }
    auto sealed = seal_secret(key->second, plain);
    if (!sealed) {
        return R::failure(std::string(kProtectError));
    }
    // The tag takes exactly one character, which unprotect relies on: tag "x" gives "x1." and then
    // the base64.
    return std::string(1, key->first) + std::string(kFormatMark) + *sealed;
}

wire::Result<std::string> TokenProtector::unprotect(std::string_view sealed) {
    using R = wire::Result<std::string>;
    // The size test comes first because substr throws when its start lies past the end.
    if (sealed.size() < 1 + kFormatMark.size() ||
        sealed.substr(1, kFormatMark.size()) != kFormatMark) {
        return R::failure(std::string(kUnprotectError));
    }
    const auto key = keys_.key_for(sealed.front());
    if (!key) {
        return R::failure(std::string(kUnprotectError));
    }
    auto plain = open_secret(*key, sealed.substr(1 + kFormatMark.size()));
    if (!plain) {
        return R::failure(std::string(kUnprotectError));
    }
    return std::move(*plain);
}

}  // namespace varnik
