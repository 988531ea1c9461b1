// Prints line 4 of the version file: the Ed25519 signature over a program's
// SHA-256 and its version code. The private key stays outside the repository.
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

#include "base64.h"
#include "core/update_signature.h"
#include "core/update_version_file.h"

namespace {

int fail(const std::string& text) {
    std::cerr << "sign_update: " << text << "\n";
    return EXIT_FAILURE;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        return fail("usage: varnik-sign-update <private-key.pem> <version-code> <program>");
    }
    const auto version = varnik::parse_version_file(argv[2]);
    if (!version) {
        return fail("the version code must be 1 to 4294967295");
    }
    std::FILE* key_file = std::fopen(argv[1], "rb");
    if (key_file == nullptr) {
        return fail("cannot read the private key");
    }
    const std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        PEM_read_PrivateKey(key_file, nullptr, nullptr, nullptr), &EVP_PKEY_free);
    std::fclose(key_file);
    if (!key || EVP_PKEY_get_id(key.get()) != EVP_PKEY_ED25519) {
        return fail("the private key must be an Ed25519 PEM key");
    }
    std::ifstream program(argv[3], std::ios::binary);
    if (!program) {
        return fail("cannot read the program");
    }
    varnik::Sha256Stream digest;
    std::string chunk(1 << 16, '\0');
    while (program.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) ||
           program.gcount() > 0) {
        digest.add(std::string_view(chunk.data(), static_cast<std::size_t>(program.gcount())));
    }
    const auto message = varnik::update_signed_message(version->code, digest.finish());
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(),
                                                                          &EVP_MD_CTX_free);
    wire::Bytes signature(64);
    std::size_t length = signature.size();
    if (!context || EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1 ||
        EVP_DigestSign(context.get(), signature.data(), &length,
                       reinterpret_cast<const unsigned char*>(message.data()),
                       message.size()) != 1) {
        return fail("signing failed");
    }
    std::cout << wire::base64_encode(signature) << "\n";
    return EXIT_SUCCESS;
}
