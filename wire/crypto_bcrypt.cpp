/*
 * Provides the random bytes and AES-256-GCM of crypto.h through the BCrypt interface of Windows.
 * Each seal or open makes a short-lived key from one shared provider, describes nonce, associated
 * data and tag in a mode structure, and hands the whole message to a single BCrypt call. A failure
 * at any step comes back as false. windows.h has to precede bcrypt.h, which uses its types.
 */
#include <windows.h>

#include <bcrypt.h>

#include <vector>

#include "crypto.h"

namespace wire {
namespace {

// Error codes have the top bit set and are negative as signed numbers; success and informational
// codes are not.
bool succeeded(NTSTATUS status) { return status >= 0; }

// One provider for the whole process: opening it is the costly step, and a
// provider handle may be shared by every thread.
BCRYPT_ALG_HANDLE gcm_provider() {
    // Initialised once, even when several threads arrive together. A failure is kept as well: the
    // null handle stays for the life of the process, and every later seal or open returns false.
    static const BCRYPT_ALG_HANDLE provider = [] {
        BCRYPT_ALG_HANDLE handle = nullptr;
        if (!succeeded(BCryptOpenAlgorithmProvider(&handle, BCRYPT_AES_ALGORITHM, nullptr, 0))) {
            return BCRYPT_ALG_HANDLE{};
        }
        auto* mode = const_cast<wchar_t*>(BCRYPT_CHAIN_MODE_GCM);
        // The mode must be set before any key is generated, as keys take it from the provider. The
        // size is in bytes and includes the terminating null.
        if (!succeeded(BCryptSetProperty(handle, BCRYPT_CHAINING_MODE,
                                         reinterpret_cast<PUCHAR>(mode),
                                         sizeof(BCRYPT_CHAIN_MODE_GCM), 0))) {
            BCryptCloseAlgorithmProvider(handle, 0);
            return BCRYPT_ALG_HANDLE{};
        }
        return handle;
    }();
    return provider;
}

// Owns one key handle; a null handle means the key could not be made. Copying is deleted because
// two owners would destroy the same handle.
class GcmKey {
  public:
    explicit GcmKey(const AesKey& key) {
        if (gcm_provider() != nullptr &&
            !succeeded(BCryptGenerateSymmetricKey(gcm_provider(), &handle_, nullptr, 0,
                                                  const_cast<PUCHAR>(key.data()),
                                                  static_cast<ULONG>(key.size()), 0))) {
            handle_ = nullptr;
        }
    }
    ~GcmKey() {
        if (handle_ != nullptr) {
            BCryptDestroyKey(handle_);
        }
    }
    GcmKey(const GcmKey&) = delete;
    GcmKey& operator=(const GcmKey&) = delete;

    BCRYPT_KEY_HANDLE get() const { return handle_; }

  private:
    BCRYPT_KEY_HANDLE handle_ = nullptr;
};

// The structure stores pointers, not copies, so nonce, associated data and tag must outlive the
// BCrypt call. Encryption writes through `tag`, decryption reads it.
BCRYPT_AUTHENTICATED_CIPHER_MODE_INFO mode_info(const std::uint8_t* nonce, std::string_view aad,
                                                std::uint8_t* tag) {
    BCRYPT_AUTHENTICATED_CIPHER_MODE_INFO info;
    // Sets the structure's size and version fields, which BCrypt checks.
    BCRYPT_INIT_AUTH_MODE_INFO(info);
    info.pbNonce = const_cast<PUCHAR>(nonce);
    info.cbNonce = kGcmNonceSize;
    info.pbAuthData = reinterpret_cast<PUCHAR>(const_cast<char*>(aad.data()));
    info.cbAuthData = static_cast<ULONG>(aad.size());
    info.pbTag = tag;
    info.cbTag = kGcmTagSize;
    return info;
}

// BCrypt wants a writable buffer even for no bytes at all.
PUCHAR buffer_of(const std::uint8_t* data) {
    // Serves purely as a non-null address, so null data must come with a size of 0.
    static std::uint8_t empty = 0;
    return data != nullptr ? const_cast<PUCHAR>(data) : &empty;
}

}  // namespace

bool random_bytes(std::uint8_t* out, std::size_t size) {
    // A null algorithm handle is valid only together with this flag.
    return succeeded(
        BCryptGenRandom(nullptr, out, static_cast<ULONG>(size), BCRYPT_USE_SYSTEM_PREFERRED_RNG));
}

bool aes_gcm_seal(const AesKey& key, const std::uint8_t* nonce, std::string_view aad,
                  const std::uint8_t* plain, std::size_t size, std::uint8_t* out) {
    const GcmKey handle(key);
    if (handle.get() == nullptr) {
        return false;
    }
    auto info = mode_info(nonce, aad, out + size);
    ULONG written = 0;
    // The IV arguments stay empty because the nonce travels in `info`.
    return succeeded(BCryptEncrypt(handle.get(), buffer_of(plain), static_cast<ULONG>(size), &info,
                                   nullptr, 0, buffer_of(out), static_cast<ULONG>(size), &written,
                                   0));
}

bool aes_gcm_open(const AesKey& key, const std::uint8_t* nonce, std::string_view aad,
                  const std::uint8_t* cipher, std::size_t size, const std::uint8_t* tag,
                  std::uint8_t* out) {
    const GcmKey handle(key);
    if (handle.get() == nullptr) {
        return false;
    }
    auto info = mode_info(nonce, aad, const_cast<std::uint8_t*>(tag));
    ULONG written = 0;
    // A tag mismatch is an error status and so gives false; `out` must then not be used.
    return succeeded(BCryptDecrypt(handle.get(), buffer_of(cipher), static_cast<ULONG>(size), &info,
                                   nullptr, 0, buffer_of(out), static_cast<ULONG>(size), &written,
                                   0));
}

}  // namespace wire
