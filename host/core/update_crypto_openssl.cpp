/*
 * SHA-256 over streamed data and the check of a P-256 signature, both done by OpenSSL. Key and
 * signature arrive as raw fixed-size numbers, so two helpers first convert them to the forms
 * OpenSSL takes, and verify_p256_sha256 joins the results. A helper that fails returns an empty
 * value, which the verification turns into false.
 */
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>

#include <memory>

#include "core/update_signature.h"

namespace varnik {
namespace {

// The free function is part of the type, so the pointer carries no extra state and skips the call
// when null.
template <typename T, void (*Free)(T*)>
struct Deleter {
    void operator()(T* value) const { Free(value); }
};
template <typename T, void (*Free)(T*)>
using Owned = std::unique_ptr<T, Deleter<T, Free>>;

Owned<EVP_PKEY, EVP_PKEY_free> p256_public_key(const UpdatePublicKey& key) {
    // The uncompressed point: 0x04, X, Y.
    unsigned char point[65] = {0x04};
    // The key must be 64 bytes, X then Y, to fill point[1] to point[64].
    std::copy(key.begin(), key.end(), point + 1);
    const Owned<OSSL_PARAM_BLD, OSSL_PARAM_BLD_free> build(OSSL_PARAM_BLD_new());
    if (!build ||
        OSSL_PARAM_BLD_push_utf8_string(build.get(), OSSL_PKEY_PARAM_GROUP_NAME, "prime256v1", 0) !=
            1 ||
        OSSL_PARAM_BLD_push_octet_string(build.get(), OSSL_PKEY_PARAM_PUB_KEY, point,
                                         sizeof point) != 1) {
        return {};
    }
    // The builder holds only a pointer to `point` until this call copies the data, so the array
    // must still be alive here.
    const Owned<OSSL_PARAM, OSSL_PARAM_free> params(OSSL_PARAM_BLD_to_param(build.get()));
    const Owned<EVP_PKEY_CTX, EVP_PKEY_CTX_free> context(
        EVP_PKEY_CTX_new_from_name(nullptr, "EC", nullptr));
    EVP_PKEY* made = nullptr;
    // Bytes that are not a point on the curve are refused here.
    if (!params || !context || EVP_PKEY_fromdata_init(context.get()) != 1 ||
        EVP_PKEY_fromdata(context.get(), &made, EVP_PKEY_PUBLIC_KEY, params.get()) != 1) {
        return {};
    }
    return Owned<EVP_PKEY, EVP_PKEY_free>(made);
}

// OpenSSL reads ECDSA signatures in DER; the version file carries r and s.
std::basic_string<unsigned char> der_signature(const UpdateSignature& signature) {
    Owned<ECDSA_SIG, ECDSA_SIG_free> sig(ECDSA_SIG_new());
    BIGNUM* r = BN_bin2bn(signature.data(), 32, nullptr);
    BIGNUM* s = BN_bin2bn(signature.data() + 32, 32, nullptr);
    // On success the signature object owns r and s. On failure they still belong to this function,
    // and BN_free accepts null.
    if (!sig || r == nullptr || s == nullptr || ECDSA_SIG_set0(sig.get(), r, s) != 1) {
        BN_free(r);
        BN_free(s);
        return {};
    }
    unsigned char* der = nullptr;
    // With a null `der`, OpenSSL allocates the buffer itself, so it is released with OPENSSL_free
    // after the copy.
    const int length = i2d_ECDSA_SIG(sig.get(), &der);
    if (length <= 0) {
        return {};
    }
    std::basic_string<unsigned char> out(der, static_cast<std::size_t>(length));
    OPENSSL_free(der);
    return out;
}

}  // namespace

struct Sha256Stream::State {
    Owned<EVP_MD_CTX, EVP_MD_CTX_free> context{EVP_MD_CTX_new()};
};

Sha256Stream::Sha256Stream() : state_(std::make_unique<State>()) {
    EVP_DigestInit_ex(state_->context.get(), EVP_sha256(), nullptr);
}

// Defined here because unique_ptr needs the complete State type to delete it.
Sha256Stream::~Sha256Stream() = default;

// Chunk borders do not matter: "ab" then "c" gives the digest of "abc".
void Sha256Stream::add(std::string_view chunk) {
    EVP_DigestUpdate(state_->context.get(), chunk.data(), chunk.size());
}

// Ends the stream: the context is not set up again, so nothing may be added afterwards.
Sha256Digest Sha256Stream::finish() {
    Sha256Digest digest{};
    unsigned int length = 0;
    EVP_DigestFinal_ex(state_->context.get(), digest.data(), &length);
    return digest;
}

bool verify_p256_sha256(const UpdatePublicKey& key, std::string_view message,
                        const UpdateSignature& signature) {
    const auto public_key = p256_public_key(key);
    const auto der = der_signature(signature);
    const Owned<EVP_MD_CTX, EVP_MD_CTX_free> context(EVP_MD_CTX_new());
    if (!public_key || der.empty() || !context ||
        EVP_DigestVerifyInit(context.get(), nullptr, EVP_sha256(), nullptr, public_key.get()) !=
            1) {
        return false;
    }
    // The result is 1 for a match, 0 for a mismatch and may be negative on an error, so it must be
    // compared with 1, not tested for non-zero.
    return EVP_DigestVerify(context.get(), der.data(), der.size(),
                            reinterpret_cast<const unsigned char*>(message.data()),
                            message.size()) == 1;
}

}  // namespace varnik
