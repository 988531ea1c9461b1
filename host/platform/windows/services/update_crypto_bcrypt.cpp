/*
 * Provides SHA-256 and ECDSA P-256 verification through Windows CNG. Sha256Stream hashes data that
 * arrives in pieces: add() for the chunks in order, then finish() once. verify_p256_sha256()
 * hashes a whole message, imports the raw public key and checks the signature against the digest.
 */
#include <windows.h>

#include <bcrypt.h>

#include <vector>

#include "core/update_signature.h"

namespace varnik {
namespace {

// Negative NTSTATUS values are warnings and errors; zero and above are success or information.
bool succeeded(NTSTATUS status) { return status >= 0; }

// Null stands for a provider that could not be opened.
BCRYPT_ALG_HANDLE open_provider(const wchar_t* algorithm) {
    BCRYPT_ALG_HANDLE handle = nullptr;
    return succeeded(BCryptOpenAlgorithmProvider(&handle, algorithm, nullptr, 0)) ? handle
                                                                                  : nullptr;
}

// Opened once: providers are shared safely by every thread.
BCRYPT_ALG_HANDLE sha256_provider() {
    static const BCRYPT_ALG_HANDLE provider = open_provider(BCRYPT_SHA256_ALGORITHM);
    return provider;
}

// The static is initialised once, even with several threads arriving together, and a failed
// opening is remembered as null.
BCRYPT_ALG_HANDLE p256_provider() {
    static const BCRYPT_ALG_HANDLE provider = open_provider(BCRYPT_ECDSA_P256_ALGORITHM);
    return provider;
}

Sha256Digest sha256(std::string_view data) {
    Sha256Digest digest{};
    BCryptHash(sha256_provider(), nullptr, 0,
               reinterpret_cast<PUCHAR>(const_cast<char*>(data.data())),
               static_cast<ULONG>(data.size()), digest.data(), static_cast<ULONG>(digest.size()));
    return digest;
}

}  // namespace

struct Sha256Stream::State {
    BCRYPT_HASH_HANDLE hash = nullptr;
};

// CNG allocates the hash object itself, as no buffer is passed; the destructor releases it.
Sha256Stream::Sha256Stream() : state_(std::make_unique<State>()) {
    if (!succeeded(BCryptCreateHash(sha256_provider(), &state_->hash, nullptr, 0, nullptr, 0, 0))) {
        state_->hash = nullptr;
    }
}

Sha256Stream::~Sha256Stream() {
    if (state_->hash != nullptr) {
        BCryptDestroyHash(state_->hash);
    }
}

void Sha256Stream::add(std::string_view chunk) {
    BCryptHashData(state_->hash, reinterpret_cast<PUCHAR>(const_cast<char*>(chunk.data())),
                   static_cast<ULONG>(chunk.size()), 0);
}

// Finishing ends the hash object's use: it was not created as reusable, so no more data may
// follow.
Sha256Digest Sha256Stream::finish() {
    Sha256Digest digest{};
    BCryptFinishHash(state_->hash, digest.data(), static_cast<ULONG>(digest.size()), 0);
    return digest;
}

bool verify_p256_sha256(const UpdatePublicKey& key, std::string_view message,
                        const UpdateSignature& signature) {
    // CNG expects a header followed directly by the key's X and Y coordinates. With 32 bytes for
    // each, `key` has to hold 64 bytes, X first, without a leading format byte.
    std::vector<UCHAR> blob(sizeof(BCRYPT_ECCKEY_BLOB) + key.size());
    auto* header = reinterpret_cast<BCRYPT_ECCKEY_BLOB*>(blob.data());
    header->dwMagic = BCRYPT_ECDSA_PUBLIC_P256_MAGIC;
    header->cbKey = 32;
    std::copy(key.begin(), key.end(), blob.begin() + sizeof(BCRYPT_ECCKEY_BLOB));
    BCRYPT_KEY_HANDLE handle = nullptr;
    // A key that cannot be imported, such as a point off the curve, counts as a failed
    // verification.
    if (p256_provider() == nullptr ||
        !succeeded(BCryptImportKeyPair(p256_provider(), nullptr, BCRYPT_ECCPUBLIC_BLOB, &handle,
                                       blob.data(), static_cast<ULONG>(blob.size()), 0))) {
        return false;
    }
    auto digest = sha256(message);
    // CNG takes the signature as r and s side by side, 32 bytes each for this curve, not in DER
    // form.
    const bool valid = succeeded(BCryptVerifySignature(
        handle, nullptr, digest.data(), static_cast<ULONG>(digest.size()),
        const_cast<PUCHAR>(signature.data()), static_cast<ULONG>(signature.size()), 0));
    // The handle is released whether or not the signature matched.
    BCryptDestroyKey(handle);
    return valid;
}

}  // namespace varnik
