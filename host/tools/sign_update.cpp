// Prints line 4 of the version file: the ECDSA P-256 signature over a
// program's SHA-256 and its version code. The private key stays outside the repository.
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
#include "update_signer.h"

namespace {

// Returns the failure code so that main can report and leave in one statement. Messages go to
// stderr, which keeps stdout for the signature alone.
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
    // The parsed key does not depend on the file, so it can be closed before the key is checked,
    // on success and failure alike.
    std::fclose(key_file);
    char group[32] = {};
    std::size_t group_length = 0;
    // The null test must come first, since the later calls use the key. OpenSSL names the P-256
    // curve prime256v1, and group_length leaves out the terminating zero.
    if (!key || !EVP_PKEY_is_a(key.get(), "EC") ||
        EVP_PKEY_get_group_name(key.get(), group, sizeof group, &group_length) != 1 ||
        std::string_view(group, group_length) != "prime256v1") {
        return fail("the private key must be an ECDSA P-256 PEM key");
    }
    std::ifstream program(argv[3], std::ios::binary);
    if (!program) {
        return fail("cannot read the program");
    }
    varnik::Sha256Stream digest;
    std::string chunk(1 << 16, '\0');
    // The last read is usually short and sets the fail state, yet its bytes still count, hence the
    // gcount test. A program of 100000 bytes is added as 65536 and then 34464; the next read
    // yields 0 and ends the loop.
    while (program.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) ||
           program.gcount() > 0) {
        digest.add(std::string_view(chunk.data(), static_cast<std::size_t>(program.gcount())));
    }
    const auto message = varnik::update_signed_message(version->code, digest.finish());
    const auto signature = varnik::sign_p256_sha256(key.get(), message);
    if (!signature) {
        return fail("signing failed");
    }
    std::cout << wire::base64_encode(signature->data(), signature->size()) << "\n";
    return EXIT_SUCCESS;
}
