/*
 * Supplies the key that seals tokens, keeping it on disk only as a DPAPI blob. Requests for the
 * current key or for a tag both end in load_or_create, which reads the file each time and makes a
 * new key when it gets no usable one. Failures come back as an empty optional.
 */
#include "token_keys.h"

#include <windows.h>

#include <dpapi.h>

#include <fstream>
#include <iterator>
#include <system_error>

namespace varnik {
namespace {

constexpr char kDpapiTag = 'w';
constexpr const char* kKeyFileName = "token-key";

// Points at the caller's bytes without copying them, so they must outlive the blob. The cast only
// satisfies DATA_BLOB; the DPAPI calls read their input and do not change it.
DATA_BLOB blob_of(std::string_view bytes) {
    return {static_cast<DWORD>(bytes.size()),
            reinterpret_cast<BYTE*>(const_cast<char*>(bytes.data()))};
}

// DPAPI allocates the output and the caller must release it with LocalFree, so the bytes are
// copied out first. After a failure there is nothing to free.
std::optional<std::string> taken(bool ok, DATA_BLOB& out) {
    if (!ok) {
        return std::nullopt;
    }
    std::string bytes(reinterpret_cast<const char*>(out.pbData), out.cbData);
    LocalFree(out.pbData);
    return bytes;
}

}  // namespace

std::optional<std::string> dpapi_protect(std::string_view plain) {
    DATA_BLOB in = blob_of(plain);
    DATA_BLOB out{};
    // `out` is passed by reference, so taken() sees what the call has filled in. The flag makes
    // DPAPI fail rather than show a prompt.
    return taken(CryptProtectData(&in, nullptr, nullptr, nullptr, nullptr,
                                  CRYPTPROTECT_UI_FORBIDDEN, &out) != FALSE,
                 out);
}

std::optional<std::string> dpapi_unprotect(std::string_view sealed) {
    DATA_BLOB in = blob_of(sealed);
    DATA_BLOB out{};
    return taken(CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr,
                                    CRYPTPROTECT_UI_FORBIDDEN, &out) != FALSE,
                 out);
}

std::optional<std::pair<char, SecretKey>> DpapiTokenKeys::current_key() {
    const auto key = load_or_create();
    if (!key) {
        return std::nullopt;
    }
    return std::pair{kDpapiTag, *key};
}

// Keys under other tags are not held here, so such a request gives nothing and does not touch the
// file.
std::optional<SecretKey> DpapiTokenKeys::key_for(char tag) {
    return tag == kDpapiTag ? load_or_create() : std::nullopt;
}

std::optional<SecretKey> DpapiTokenKeys::load_or_create() {
    if (!folder_) {
        return std::nullopt;
    }
    const auto file = *folder_ / kKeyFileName;
    SecretKey key{};
    if (std::ifstream in{file, std::ios::binary}) {
        const std::string sealed{std::istreambuf_iterator<char>(in),
                                 std::istreambuf_iterator<char>()};
        const auto plain = dpapi_unprotect(sealed);
        // The size is checked before the copy because the key is a fixed array.
        if (plain && plain->size() == key.size()) {
            std::copy(plain->begin(), plain->end(), key.begin());
            return key;
        }
        // A key of another user or machine: the tokens it sealed are lost anyway.
    }
    std::error_code error;
    std::filesystem::create_directories(*folder_, error);
    if (error || !wire::random_bytes(key.data(), key.size())) {
        return std::nullopt;
    }
    const auto sealed =
        dpapi_protect(std::string_view(reinterpret_cast<const char*>(key.data()), key.size()));
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    // A key is handed out only once it is written and flushed; otherwise tokens would be sealed
    // with a key that the next run cannot read.
    if (!sealed || !(out << *sealed) || !out.flush()) {
        return std::nullopt;
    }
    return key;
}

}  // namespace varnik
