/*
 * Supplies the key for the session token together with a one-character tag that records which
 * store the key came from. current_key tries the Secret Service first and falls back to the key
 * file, while key_for goes straight to the store its tag names and has no fallback. Both take the
 * mutex and then share two cached lookups, so a lookup's result, a failed one included, stands for
 * the life of the object.
 */
#include "token_keys.h"

#include <libsecret/secret.h>

#include "base64.h"
#include "envelope.h"
#include "key_file.h"

namespace varnik::linux_host {
namespace {

constexpr char kServiceTag = 's';
constexpr char kFileTag = 'f';
constexpr const char* kPurpose = "session-token";

const SecretSchema* key_schema() {
    static const SecretSchema schema = {
        "cc.norwen.goods.desktop.TokenKey",
        SECRET_SCHEMA_NONE,
        {{"purpose", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
        0,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr};
    return &schema;
}

std::optional<SecretKey> decode_key(const char* text) {
    const auto bytes = wire::base64_decode_strict(text);
    // The length is checked before the copy, which would otherwise run past the end of the
    // fixed-size key.
    if (!bytes || bytes->size() != SecretKey{}.size()) {
        return std::nullopt;
    }
    SecretKey key{};
    std::copy(bytes->begin(), bytes->end(), key.begin());
    return key;
}

// Reads the key from the Secret Service, storing a new one on first use.
std::optional<SecretKey> fetch_service_key() {
    GError* error = nullptr;
    char* stored =
        secret_password_lookup_sync(key_schema(), nullptr, &error, "purpose", kPurpose, nullptr);
    // A null result has two meanings: with an error set the lookup failed, without one no key is
    // stored yet. Only the second case goes on to make a key, so a failed lookup does not replace
    // a stored one.
    if (error != nullptr) {
        g_error_free(error);
        return std::nullopt;
    }
    if (stored != nullptr) {
        auto key = decode_key(stored);
        secret_password_free(stored);
        return key;
    }
    SecretKey key{};
    if (!wire::random_bytes(key.data(), key.size())) {
        return std::nullopt;
    }
    const std::string text = wire::base64_encode(key.data(), key.size());
    const gboolean saved = secret_password_store_sync(
        key_schema(), SECRET_COLLECTION_DEFAULT, "VarnikCRM 登录凭证密钥", text.c_str(), nullptr,
        &error, "purpose", kPurpose, nullptr);
    if (error != nullptr) {
        g_error_free(error);
    }
    // A key that was not saved is not handed out, since a token protected with it could not be
    // read in the next run.
    if (!saved) {
        return std::nullopt;
    }
    return key;
}

}  // namespace

std::optional<SecretKey> TokenKeys::service_key() {
    // The outer optional says whether the lookup has run, the inner one whether it gave a key. The
    // caller must already hold mutex_, which is not recursive.
    if (!service_key_) {
        service_key_ = fetch_service_key();
    }
    return *service_key_;
}

std::optional<SecretKey> TokenKeys::file_key() {
    if (!file_key_) {
        file_key_ = data_folder_ ? load_or_create_key_file(*data_folder_ / "token-key")
                                 : std::optional<SecretKey>();
    }
    return *file_key_;
}

std::optional<std::pair<char, SecretKey>> TokenKeys::current_key() {
    std::lock_guard lock(mutex_);
    if (auto key = service_key()) {
        return std::pair{kServiceTag, *key};
    }
    if (auto key = file_key()) {
        return std::pair{kFileTag, *key};
    }
    return std::nullopt;
}

std::optional<SecretKey> TokenKeys::key_for(char tag) {
    std::lock_guard lock(mutex_);
    if (tag == kServiceTag) {
        return service_key();
    }
    if (tag == kFileTag) {
        return file_key();
    }
    return std::nullopt;
}

}  // namespace varnik::linux_host
